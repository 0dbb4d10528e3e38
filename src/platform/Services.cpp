#include "Services.h"

#include "UserServices.h"

#include <QCoreApplication>

namespace platform {

Services& services() {
    static Services instance;
    return instance;
}

QString ProgramFolder() {
    if (!services().programFolder.isEmpty()) return services().programFolder;
    return QCoreApplication::applicationDirPath();
}

void CloseHelpWindows() {
    if (services().help) services().help->CloseAll();
}

void ShowHelpTopic(int topic) {
    if (services().help) services().help->ShowTopic(topic);
}

void Beep() {
    if (services().shell) services().shell->Beep();
}

} // namespace platform
