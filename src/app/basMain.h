#pragma once
// The database folder, the paths of the shared data files, and the orderly end.
#include "app/DataFiles.h"

#include <QString>

class DataFiles;

namespace platform {
class DriveMap;
struct Services;
} // namespace platform

// Creates every missing level, then checks that the folder can hold the data
// files: it is a folder and this user may create and replace files in it.
// The system's reason when it cannot; empty when it can.
QString FolderAccessProblem(const QString& folder, const platform::DriveMap& drives);
inline bool FolderAccessCheck(const QString& folder, const platform::DriveMap& drives) {
    return FolderAccessProblem(folder, drives).isEmpty();
}

// Told once, when the database starts out in the user's own data folder.
QString UserDataFolderNotice(const QString& folder);
inline constexpr const char* kUserDataFolderTitle = "Where Tolvane Keeps Its Data";

// The screens that folder resolution may need to open.
class FolderScreens {
public:
    virtual ~FolderScreens() = default;
    // The file-locations screen; it may change the DBFolder setting.
    virtual void OpenFileLocations() = 0;
    // The folder access error screen, with the system's reason; returns the
    // folder chosen there (empty = exit).
    virtual QString OpenFolderError(const QString& folder, const QString& problem) = 0;
    // Runs once the paths are built (categories are loaded here).
    virtual void FolderResolved() {}
};

enum class FolderResolution { Resolved, ShutDown };

// Settles the database folder: asks when it is blank, checks it, offers the
// error screen, and sets the folder of `files`. With no folder set, the
// default folder is used; when that is the user's own data folder, the user
// is told where the data lives and the folder is remembered. ShutDown has already been
// called when the answer is FolderResolution::ShutDown.
FolderResolution ResolveDatabaseFolder(const platform::Services& services, DataFiles& files,
                                       FolderScreens& screens);

// Closes the help windows, shuts the help viewer down and ends the process.
void ShutDown(const platform::Services& services);
