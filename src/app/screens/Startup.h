#pragma once
// The start-up steps before the main window: the help viewer, multi-line
// tool tips and the database folder.
#include "app/basMain.h"

#include <QStringList>


namespace platform {
struct Services;
} // namespace platform

// Prepares the help viewer (warning when it is missing) and the tool tips.
void BeginStartup(const platform::Services& services);

// The screens folder resolution opens at start-up.
class StartupFolderScreens : public FolderScreens {
public:
    explicit StartupFolderScreens(const platform::Services& services) : m_services(services) {}
    void OpenFileLocations() override;
    QString OpenFolderError(const QString& folder, const QString& problem) override;

private:
    const platform::Services& m_services;
};

// "/SHOWVER" anywhere in the upper-cased command line.
bool WantsShowVersion(const QStringList& arguments);
