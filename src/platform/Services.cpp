#include "Services.h"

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

} // namespace platform
