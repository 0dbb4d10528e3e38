#pragma once
// The database folder, the paths of the shared data files, and the orderly end.
#include "app/DataFiles.h"

#include <QString>

class DataFiles;

namespace platform {
class DriveMap;
struct Services;
} // namespace platform

// Creates every missing level, then checks the folder is usable.
bool FolderAccessCheck(const QString& folder, const platform::DriveMap& drives);

// The screens that folder resolution may need to open.
class FolderScreens {
public:
    virtual ~FolderScreens() = default;
    // The file-locations screen; it may change the DBFolder setting.
    virtual void OpenFileLocations() = 0;
    // The folder access error screen; returns the folder chosen there (empty = exit).
    virtual QString OpenFolderError(const QString& folder) = 0;
    // Runs once the paths are built (categories are loaded here).
    virtual void FolderResolved() {}
};

enum class FolderResolution { Resolved, ShutDown };

// Settles the database folder: asks when it is blank, checks it, offers the
// error screen, and sets the folder of `files`. ShutDown has already been
// called when the answer is FolderResolution::ShutDown.
FolderResolution ResolveDatabaseFolder(const platform::Services& services, DataFiles& files,
                                       FolderScreens& screens);

// Closes the help windows, shuts the help viewer down and ends the process.
void ShutDown(const platform::Services& services);
