/*
 * Builds the Linux implementation of each platform service as a local of main, collects pointers
 * to them in one Services record, and hands that record with the command-line arguments to
 * RunStartup. Every service is declared after the QApplication and lives until main returns, so
 * the pointers in Services stay valid for the whole event loop. The program exits at once with 0
 * when startup produced no main window or the lifecycle service reports the program ended;
 * otherwise the Qt event loop runs and its result is the exit code.
 */
#include "Program.h"
#include "envelope/screens/frmMain.h"
#include "platform/DriveMap.h"
#include "platform/Services.h"
#include "platform/linux/AllocatorTuning.h"
#include "platform/linux/CupsPrinters.h"
#include "platform/linux/DpkgPackageFiles.h"
#include "platform/linux/IniSettingsStore.h"
#include "platform/linux/InstanceMarker.h"
#include "platform/linux/KeychainSecretStore.h"
#include "platform/linux/MetafilePictureReader.h"
#include "platform/linux/QtHttpClient.h"
#include "platform/linux/QtUserServices.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    platform::KeepLargeBuffersBetweenPages();
    // The QApplication must exist before any of the Qt-based services below are built.
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tolvane");
    QApplication::setWindowIcon(QIcon(":/images/tolvane.svg"));

    platform::IniSettingsStore settings;
    platform::DriveMap drives(settings);
    platform::TopicHelpViewer help;
    platform::QtMessageBoxes messages(&help);
    platform::QtFolderBrowser folders;
    platform::DesktopShell shell(&messages);
    platform::ApplicationLifecycle lifecycle;
    platform::QtFileDialogs files;
    platform::MetafilePictureReader pictures{
        platform::MetafileConverter(platform::MetafileConverter::BesideProgram())};
    platform::CupsPrinters printers;
    platform::QtHttpClient http;
    platform::DpkgPackageFiles packages;
    platform::KeychainSecretStore secrets;
    platform::Services services;
    services.settings = &settings;
    services.drives = &drives;
    services.messages = &messages;
    services.folders = &folders;
    services.help = &help;
    services.shell = &shell;
    services.lifecycle = &lifecycle;
    services.files = &files;
    services.pictures = &pictures;
    services.printers = &printers;
    services.http = &http;
    services.packages = &packages;
    services.secrets = &secrets;

    // `program` stays a local, so whatever it holds lives until the event loop returns.
    StartedProgram program = RunStartup(services, QApplication::arguments());
    if (!program.mainWindow || lifecycle.Ended()) return 0;
    return QApplication::exec();
}
