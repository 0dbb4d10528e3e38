/*
 * Runs the start-up steps before the main window. BeginStartup prepares the help viewer and the
 * multi-line tool tips. StartupFolderScreens opens the modal file-locations and folder-error
 * dialogs that ResolveDatabaseFolder asks for. WantsShowVersion inspects the command line.
 */
#include "app/screens/Startup.h"

#include "app/ProductInfo.h"
#include "app/screens/frmFileLocations.h"
#include "app/screens/frmFolderError.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/UserServices.h"
#include "ui/ToolTips.h"

#include <QApplication>

namespace {

void WarnHelpUnavailable(const platform::Services& s, int number, const QString& description) {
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
    // Button 2 makes No the default, so pressing Enter does not open the web page.
    m.defaultButton = 2;
    m.icon = platform::MsgIcon::Error;
    if (s.messages->Show(m) == platform::MsgAnswer::Yes && s.shell)
        s.shell->OpenUrl(QString(product::kWebSite) + "/download.htm");
}

} // namespace

void StartupFolderScreens::OpenFileLocations() {
    // The screen starts from the stored locations, and onApply writes them back on each Apply, so
    // the setting ResolveDatabaseFolder re-reads afterwards is the last one applied.
    frmFileLocations screen(ReadFileLocations(*m_services.settings, m_services.DefaultDatabaseFolder()),
                            m_services);
    screen.onApply = [this](const FileLocations& l) { WriteFileLocations(*m_services.settings, l); };
    screen.exec();
}

QString StartupFolderScreens::OpenFolderError(const QString& folder, const QString& problem) {
    frmFolderError screen(folder, problem, m_services);
    screen.exec();
    return screen.ChosenFolder();
}

bool WantsShowVersion(const QStringList& arguments) {
    // Skips the program name and joins the rest with spaces. For example, "prog -x /showver"
    // becomes "-X /SHOWVER"; a match inside a longer word counts too.
    return arguments.mid(1).join(' ').toUpper().contains("/SHOWVER");
}

void BeginStartup(const platform::Services& s) {
    int errorNumber = 0;
    QString errorText;
    // A failed Initialise only warns; the help file is still set below.
    if (s.help && !s.help->Initialise(errorNumber, errorText)) WarnHelpUnavailable(s, errorNumber, errorText);
    if (s.help) {
        const QString folder = s.ProgramFolder();
        // A separator is added only when missing: "/opt/app" gets "/" before the file name,
        // "/opt/app/" gets none.
        const bool separated = folder.endsWith('/') || folder.endsWith('\\');
        s.help->SetHelpFile(folder + (separated ? "" : "/") + "Tolvane.chm");
    }
    // Runs only in a widget application; the tool tips are removed again on aboutToQuit.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        InstallMultiLineToolTips(*app);
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [app] { RemoveMultiLineToolTips(*app); });
    }
}
