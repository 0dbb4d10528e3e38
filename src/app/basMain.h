#pragma once
// The database folder, the paths of the shared data files, and the orderly end.
#include <QString>

namespace platform {
class DriveMap;
}

// The current database folder and the paths built from it; rebuilt each time
// the folder is resolved, read by every part that opens a data file.
struct DataFiles {
    QString folder;
    QString addressFile;     // Envelope.dat
    QString categoryFile;    // Envelope.cat
    QString definitionsFile; // Envelope.def
};
const DataFiles& CurrentDataFiles();
void SetDatabaseFolder(const QString& folder);

// folder + separator + name, as text; the separator is a backslash for a
// drive path and a slash otherwise, and is left out when already there.
QString DataFilePath(const QString& folder, const QString& name);
// The file's path on this machine (drive paths through the drive map).
QString LocalPath(const QString& path);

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
// error screen, and builds the data-file paths. ShutDown has already been
// called when the answer is FolderResolution::ShutDown.
FolderResolution ResolveDatabaseFolder(FolderScreens& screens);

// Closes the help windows, shuts the help viewer down and ends the process.
void ShutDown();
