/*
 * Settles where the shared data files live at start-up. ResolveDatabaseFolder reads the DBFolder
 * setting and falls back to the default when the setting is missing or names an unusable program
 * folder. It asks the user while the folder is blank, checks the folder through
 * FolderAccessProblem, and offers the error screen when the check fails. FolderAccessProblem
 * translates a drive-letter path through the drive map, creates missing levels and tests
 * permissions. ShutDown closes the help viewer and ends the process when the user gives up.
 */
#include "app/basMain.h"

#include "app/HelpTopics.h"
#include "platform/DriveMap.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/UserServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True only for "C:" or "C:\" shapes, a drive with nothing after it; the first character is not
// checked for being a letter.
bool IsBareDrive(const QString& folder) {
    return (folder.size() == 2 && folder[1] == ':') ||
           (folder.size() == 3 && folder[1] == ':' && folder[2] == '\\');
}

QString SystemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Makes every missing level of the folder; the errno of the first level that
// could not be made, 0 when all are there.
int MakeFolderLevels(const QString& folder) {
    // The path is made absolute and cleaned, then rebuilt from the root one level at a time. For
    // example, "/srv/data/env" is tried as "/srv", "/srv/data" and then "/srv/data/env".
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    QString path;
    for (const QString& part : clean.split('/', Qt::SkipEmptyParts)) {
        path += '/' + part;
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (::stat(name.constData(), &st) == 0) continue;
        // Levels that already exist, of any kind, are skipped without calling mkdir. EEXIST is
        // accepted, so a level made meanwhile is not an error. Mode 0777 is narrowed by the
        // process umask.
        if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

// The stored folder is the program folder that older versions wrote as the
// default: this user cannot write there and no data file was ever put there.
bool IsUnusableProgramFolder(const platform::Services& s, const QString& folder) {
    // This applies only when the program defaults to the user data folder; a stored program folder
    // counts as unusable only while none of the three envelope files exists there.
    if (!s.DefaultsToUserDataFolder()) return false;
    if (QDir::cleanPath(folder.trimmed()) != QDir::cleanPath(s.ProgramFolder())) return false;
    const QDir dir(s.ProgramFolder());
    for (const char* name : {"Envelope.dat", "Envelope.cat", "Envelope.def"})
        if (dir.exists(name)) return false;
    return true;
}

platform::Message NoFolderQuestion(const platform::Services& s) {
    platform::Message question;
    question.title = "No Database Folder Specified";
    // The folder offered follows DefaultsToUserDataFolder: the user's data folder when it is set,
    // otherwise the program folder.
    question.text = s.DefaultsToUserDataFolder()
                        ? "Since no database folder has been specified, Tolvane defaults\r\n"
                          "to using your own Tolvane data folder to store the database files.\r\n\r\n"
                          "Do you want to use \"" +
                              s.UserDataFolder() + "\" for the database files?"
                        : "Since no database folder has been specified, Tolvane defaults\r\n"
                          "to using it's own program folder to store the database files.\r\n\r\n"
                          "Do you want to use \"" +
                              s.ProgramFolder() + "\" for the database files?";
    question.buttons = platform::MsgButtons::YesNoCancel;
    question.icon = platform::MsgIcon::Question;
    return question;
}

} // namespace

QString FolderAccessProblem(const QString& folder, const platform::DriveMap& drives) {
    const QString text = folder.trimmed();
    // A bare drive is accepted when any logical drive starts with the same letter, in either case;
    // for example "d:" matches "D:\". Nothing is created for it.
    if (IsBareDrive(text)) {
        for (const QString& drive : drives.LogicalDrives())
            if (drive.left(1).compare(text.left(1), Qt::CaseInsensitive) == 0) return {};
        return "There is no drive " + text.left(2).toUpper() + " on this workstation.";
    }
    // Any other path must translate through the drive map; an empty translation means its drive
    // letter has no folder.
    const QString local = drives.ToLocalPath(text);
    if (local.isEmpty())
        return "Drive " + text.left(2).toUpper() + " is not mapped to a folder on this workstation.";
    // Levels are made before the checks, so a missing folder is created as a side effect. The
    // mkdir errno is reported only if the folder still does not exist, otherwise ENOENT.
    const int madeError = MakeFolderLevels(local);
    const QFileInfo info(local);
    if (!info.exists()) return madeError ? SystemReason(madeError) : SystemReason(ENOENT);
    if (!info.isDir()) return SystemReason(ENOTDIR);
    // Files there are made new and renamed over the old ones.
    if (::access(QFile::encodeName(local).constData(), W_OK | X_OK) != 0) return SystemReason(errno);
    return {};
}

QString UserDataFolderNotice(const QString& folder) {
    return "Tolvane keeps its address database, envelope definitions and printer preferences in "
           "your own data folder:\r\n\r\n" +
           folder +
           "\r\n\r\nOnly you use the files there. To share one address database with the other "
           "workstations of your office, choose a network folder in Options, Setup File Locations.";
}

FolderResolution ResolveDatabaseFolder(const platform::Services& s, DataFiles& files,
                                       FolderScreens& screens) {
    const QString defaultFolder = s.DefaultDatabaseFolder();
    QString folder = s.settings->ReadSetting("Default", "DBFolder", defaultFolder);
    // The "unset" state decides two things below: the default replaces the stored value, and only
    // then can the notice be shown and the setting written.
    const bool unset = !s.settings->HasSetting("Default", "DBFolder") || IsUnusableProgramFolder(s, folder);
    if (unset) folder = defaultFolder;
    // Repeats until the folder is not blank. Yes takes the default; if that is blank too, the
    // question comes again. No opens the file-locations screen and re-reads the setting. Any other
    // answer shuts down.
    while (folder.trimmed().isEmpty()) {
        const auto answer = s.messages->Show(NoFolderQuestion(s));
        if (answer == platform::MsgAnswer::Yes) {
            folder = defaultFolder;
        } else if (answer == platform::MsgAnswer::No) {
            s.CloseHelpWindows();
            screens.OpenFileLocations();
            folder = s.settings->ReadSetting("Default", "DBFolder", defaultFolder);
        } else {
            ShutDown(s);
            return FolderResolution::ShutDown;
        }
    }
    const QString problem = FolderAccessProblem(folder, *s.drives);
    if (!problem.isEmpty()) {
        // The folder chosen on the error screen is used without a second access check; an empty
        // choice means exit.
        folder = screens.OpenFolderError(folder, problem);
        if (folder.trimmed().isEmpty()) {
            ShutDown(s);
            return FolderResolution::ShutDown;
        }
        // The user's own data folder may be chosen there before it exists.
        if (folder == s.UserDataFolder()) MakeFolderLevels(folder);
    } else if (unset && folder == s.UserDataFolder()) {
        s.messages->Show(platform::Message{UserDataFolderNotice(folder), kUserDataFolderTitle,
                                           platform::MsgButtons::Ok, platform::MsgIcon::Information, 1,
                                           help::kFileLocations});
        s.settings->WriteSetting("Default", "DBFolder", folder);
    }
    // FolderResolved runs after SetFolder, so it sees the new paths.
    files.SetFolder(folder);
    screens.FolderResolved();
    return FolderResolution::Resolved;
}

// Each service is optional. Help windows are closed before the viewer shuts down, and the process
// ends last.
void ShutDown(const platform::Services& s) {
    if (s.help) {
        s.help->CloseAll();
        s.help->Shutdown();
    }
    if (s.lifecycle) s.lifecycle->EndProcess();
}
