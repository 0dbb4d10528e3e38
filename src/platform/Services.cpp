#include "platform/Services.h"

#include "platform/UserServices.h"

#include <QCoreApplication>

namespace platform {

QString Services::ProgramFolder() const {
    if (!programFolder.isEmpty()) return programFolder;
    return QCoreApplication::applicationDirPath();
}

void Services::CloseHelpWindows() const {
    if (help) help->CloseAll();
}

void Services::ShowHelpTopic(int topic) const {
    if (help) help->ShowTopic(topic);
}

void Services::Beep() const {
    if (shell) shell->Beep();
}

} // namespace platform
