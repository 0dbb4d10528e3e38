/*
 * Resolves the program and user-data folders, falling back to the running program's folder and the
 * XDG data location when none were given, and passes help and beep calls on to services that may
 * be null.
 */
#include "platform/Services.h"

#include "platform/UserServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {

QString Services::ProgramFolder() const {
    if (!programFolder.isEmpty()) return programFolder;
    return QCoreApplication::applicationDirPath();
}

QString Services::UserDataFolder() const {
    if (!userDataFolder.isEmpty()) return userDataFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tolvane";
}

bool Services::DefaultsToUserDataFolder() const {
    // Any failure of access, whether denied or an error, counts as not writable and sends the
    // database to the user's data folder.
    return ::access(QFile::encodeName(ProgramFolder()).constData(), W_OK | X_OK) != 0;
}

QString Services::DefaultDatabaseFolder() const {
    return DefaultsToUserDataFolder() ? UserDataFolder() : ProgramFolder();
}

void Services::CloseHelpWindows() const {
    // A null help viewer makes this do nothing.
    if (help) help->CloseAll();
}

void Services::ShowHelpTopic(int topic) const {
    if (help) help->ShowTopic(topic);
}

void Services::Beep() const {
    if (shell) shell->Beep();
}

} // namespace platform
