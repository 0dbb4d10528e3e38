#include "app/basMain.h"

#include "platform/DriveMap.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/UserServices.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsBareDrive(const QString& folder) {
    return (folder.size() == 2 && folder[1] == ':') ||
           (folder.size() == 3 && folder[1] == ':' && folder[2] == '\\');
}

} // namespace

bool FolderAccessCheck(const QString& folder, const platform::DriveMap& drives) {
    const QString text = folder.trimmed();
    if (IsBareDrive(text)) {
        for (const QString& drive : drives.LogicalDrives())
            if (drive.left(1).compare(text.left(1), Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    const QString local = drives.ToLocalPath(text);
    if (local.isEmpty()) return false;
    QDir().mkpath(local); // errors show up in the check below
    const QFileInfo info(local);
    return info.exists() && info.isDir();
}

FolderResolution ResolveDatabaseFolder(const platform::Services& s, DataFiles& files,
                                       FolderScreens& screens) {
    const QString programFolder = s.ProgramFolder();
    QString folder = s.settings->ReadSetting("Default", "DBFolder", programFolder);
    while (folder.trimmed().isEmpty()) {
        platform::Message question;
        question.title = "No Database Folder Specified";
        question.text = "Since no database folder has been specified, Tolvane defaults\r\n"
                        "to using it's own program folder to store the database files.\r\n\r\n"
                        "Do you want to use \"" +
                        programFolder + "\" for the database files?";
        question.buttons = platform::MsgButtons::YesNoCancel;
        question.icon = platform::MsgIcon::Question;
        const auto answer = s.messages->Show(question);
        if (answer == platform::MsgAnswer::Yes) {
            folder = programFolder;
        } else if (answer == platform::MsgAnswer::No) {
            s.CloseHelpWindows();
            screens.OpenFileLocations();
            folder = s.settings->ReadSetting("Default", "DBFolder", programFolder);
        } else {
            ShutDown(s);
            return FolderResolution::ShutDown;
        }
    }
    if (!FolderAccessCheck(folder, *s.drives)) {
        folder = screens.OpenFolderError(folder);
        if (folder.trimmed().isEmpty()) {
            ShutDown(s);
            return FolderResolution::ShutDown;
        }
    }
    files.SetFolder(folder);
    screens.FolderResolved();
    return FolderResolution::Resolved;
}

void ShutDown(const platform::Services& s) {
    if (s.help) {
        s.help->CloseAll();
        s.help->Shutdown();
    }
    if (s.lifecycle) s.lifecycle->EndProcess();
}
