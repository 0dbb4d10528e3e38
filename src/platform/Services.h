#pragma once
// The platform services the program uses, made by main() (or a test) and
// handed to each screen and model object that needs them. Nothing here is
// owned; a missing service (null) makes its calls do nothing.
#include <QString>

namespace platform {

class SettingsStore;
class MessageBoxes;
class FolderBrowser;
class HelpViewer;
class Shell;
class Lifecycle;
class FileDialogs;
class DriveMap;
class PictureReader;
class Printers;
class HttpClient;
class PackageFiles;
class SecretStore;

struct Services {
    SettingsStore* settings = nullptr;
    DriveMap* drives = nullptr;
    MessageBoxes* messages = nullptr;
    FolderBrowser* folders = nullptr;
    HelpViewer* help = nullptr;
    Shell* shell = nullptr;
    Lifecycle* lifecycle = nullptr;
    FileDialogs* files = nullptr;
    const PictureReader* pictures = nullptr;
    const Printers* printers = nullptr;
    HttpClient* http = nullptr;
    const PackageFiles* packages = nullptr;
    SecretStore* secrets = nullptr;
    QString programFolder;  // empty = the folder of the running program file
    QString userDataFolder; // empty = $XDG_DATA_HOME/Tolvane

    // The folder of the running program file (or the one given above).
    QString ProgramFolder() const;
    // The user's own data folder, made when the database first goes there.
    QString UserDataFolder() const;
    // The database folder when none is set: the program folder where this
    // user can write to it (a copy run from its own folder), else the user's
    // own data folder, as an installed program's folder belongs to root.
    QString DefaultDatabaseFolder() const;
    bool DefaultsToUserDataFolder() const;

    void CloseHelpWindows() const;
    void ShowHelpTopic(int topic) const;
    void Beep() const;
};

} // namespace platform
