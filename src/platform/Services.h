#pragma once
// The platform services the program uses, installed once by main() (or by a
// test) and reached from everywhere else. Nothing here is owned.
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

struct Services {
    SettingsStore* settings = nullptr;
    DriveMap* drives = nullptr;
    MessageBoxes* messages = nullptr;
    FolderBrowser* folders = nullptr;
    HelpViewer* help = nullptr;
    Shell* shell = nullptr;
    Lifecycle* lifecycle = nullptr;
    FileDialogs* files = nullptr;
    QString programFolder; // empty = the folder of the running program file
};

Services& services();

// The folder of the running program file (or the one a test installed).
QString ProgramFolder();

// Calls on the installed services that do nothing when none is installed.
void CloseHelpWindows();
void ShowHelpTopic(int topic);
void Beep();

} // namespace platform
