#include "app/Startup.h"
#include "envelope/frmMain.h"
#include "platform/DriveMap.h"
#include "platform/InstanceMarker.h"
#include "platform/QtUserServices.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tolvane");
    QApplication::setWindowIcon(QIcon(":/images/tolvane.svg"));

    platform::IniSettingsStore settings;
    platform::DriveMap drives(settings);
    platform::QtMessageBoxes messages;
    platform::QtFolderBrowser folders;
    platform::TopicHelpViewer help;
    platform::DesktopShell shell;
    platform::ApplicationLifecycle lifecycle;
    platform::QtFileDialogs files;
    auto& s = platform::services();
    s.settings = &settings;
    s.drives = &drives;
    s.messages = &messages;
    s.folders = &folders;
    s.help = &help;
    s.shell = &shell;
    s.lifecycle = &lifecycle;
    s.files = &files;

    StartedProgram program = RunStartup(QApplication::arguments());
    if (!program.mainWindow || lifecycle.Ended()) return 0;
    return QApplication::exec();
}
