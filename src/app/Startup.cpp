/*
 * Runs the start-up sequence: creates the single-instance marker, prepares the help viewer,
 * installs multi-line tooltips, settles the database folder, then creates and loads the main
 * window. StartupFolderScreens gives ResolveDatabaseFolder the screens it may need, and loads the
 * categories once a folder is settled. The marker and the window are handed back in
 * StartedProgram, so the caller keeps both alive.
 */
#include "Startup.h"

#include "app/ProductInfo.h"
#include "app/basMain.h"
#include "app/frmFolderError.h"
#include "database/Categories.h"
#include "envelope/frmMain.h"
#include "platform/InstanceMarker.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/UserServices.h"
#include "ui/ToolTips.h"

#include <QApplication>

namespace {

class StartupFolderScreens : public FolderScreens {
public:
    void OpenFileLocations() override {
        // The file-locations screen comes with its own component; until then the
        // question is simply asked again.
    }
    // Shows the folder-error screen modally and returns whatever folder it ends with.
    QString OpenFolderError(const QString& folder) override {
        frmFolderError screen(folder);
        screen.exec();
        return screen.ChosenFolder();
    }
    // Categories are loaded only once the folder is settled, because their file is found through
    // the current data files.
    void FolderResolved() override { categories::LoadCategories(LocalPath(CurrentDataFiles().categoryFile)); }
};

void WarnHelpUnavailable(int number, const QString& description) {
    platform::Message m;
    m.title = "Tolvane Warning: HTML Help System Unavailable";
    m.text = "Error Number: " + QString::number(number) + "\r\n\r\n" + "Error Description: " + description +
             "\r\n\r\n" +
             "Your computer does not appear to have the HTML Help system properly installed.\r\n\r\n"
             "You can use Tolvane but you will be unable to access the Help topics.\r\n\r\n"
             "To correct this problem, you should install or update HTML Help by running the\r\n"
             "HHUPD.EXE utility which is available from the Tolvane website or on the\r\n"
             "Tolvane installation CD (if you have one).\r\n\r\n"
             "Would you like to go to the Tolvane website now to download HHUPD.EXE?";
    m.buttons = platform::MsgButtons::YesNo;
    m.defaultButton = 2;
    m.icon = platform::MsgIcon::Error;
    // The website opens only on a Yes answer, and only when a shell service exists.
    if (platform::services().messages->Show(m) == platform::MsgAnswer::Yes && platform::services().shell)
        platform::services().shell->OpenUrl(QString(product::kWebSite) + "/download.htm");
}

} // namespace

bool WantsShowVersion(const QStringList& arguments) {
    // The first argument, the program itself, is skipped; matching is a substring test, so
    // "/showver" anywhere, even inside a longer word, counts.
    return arguments.mid(1).join(' ').toUpper().contains("/SHOWVER");
}

StartedProgram RunStartup(const QStringList& arguments) {
    auto& s = platform::services();
    StartedProgram program;
    // Created before anything else and kept in the result, even when start-up ends early.
    program.marker = std::make_unique<platform::InstanceMarker>("TolvaneMutex");

    int errorNumber = 0;
    QString errorText;
    // A failed initialisation only warns; the help file is still set below.
    if (s.help && !s.help->Initialise(errorNumber, errorText)) WarnHelpUnavailable(errorNumber, errorText);
    if (s.help) {
        const QString folder = platform::ProgramFolder();
        // Avoids a doubled separator when the folder already ends with one.
        const bool separated = folder.endsWith('/') || folder.endsWith('\\');
        s.help->SetHelpFile(folder + (separated ? "" : "/") + "Tolvane.chm");
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        InstallMultiLineToolTips(*app);
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [app] { RemoveMultiLineToolTips(*app); });
    }

    StartupFolderScreens screens;
    // When the folder question ends in shut-down, the result carries the marker but no window.
    if (ResolveDatabaseFolder(screens) == FolderResolution::ShutDown) return program;

    program.mainWindow = std::make_unique<frmMain>();
    // Closing the main window ends the program through ShutDown.
    QObject::connect(program.mainWindow.get(), &frmMain::Closed, [] { ShutDown(); });
    program.mainWindow->Load(WantsShowVersion(arguments));
    return program;
}
