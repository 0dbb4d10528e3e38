/*
 * Builds the long-lived objects of a run in the order their references need and hands them back in
 * one StartedProgram, which must outlive the main window. The instance marker, start-up and
 * data-file paths come first. If resolving the database folder ends in shut-down, the result comes
 * back with no store or window. Otherwise the store, USPS checker, database-screen context,
 * decrypter and window titles are made, and the main window gets a factory that fills its seams
 * with lambdas holding raw pointers into those objects.
 */
#include "Program.h"

#include "app/DataFiles.h"
#include "app/FileLocations.h"
#include "app/MainSettings.h"
#include "app/UpdateCheck.h"
#include "app/Version.h"
#include "app/screens/Startup.h"
#include "app/screens/frmFileLocations.h"
#include "app/screens/frmUpdate.h"
#include "database/Categories.h"
#include "database/screens/DatabasePrompts.h"
#include "database/screens/DatabaseSeams.h"
#include "database/screens/UspsChecker.h"
#include "database/screens/frmDatabase.h"
#include "database/screens/frmExport.h"
#include "drake/screens/DrakeQuickGrab.h"
#include "drake/screens/frmDrake.h"
#include "envelope/screens/frmMain.h"
#include "platform/Services.h"
#include "platform/linux/InstanceMarker.h"
#include "platform/linux/WineDecrypter.h"
#include "platform/linux/XcbWindowTitles.h"
#include "ui/HelpKey.h"

#include <QApplication>

// Defaulted here rather than in the header because the members are only forward-declared there,
// and a unique_ptr needs the complete type to destroy its object.
StartedProgram::StartedProgram() = default;
StartedProgram::StartedProgram(StartedProgram&&) noexcept = default;
StartedProgram::~StartedProgram() = default;

StartedProgram RunStartup(const platform::Services& services, const QStringList& arguments) {
    StartedProgram program;
    // Made first and kept in the result, so it is held even when start-up returns early.
    program.marker = std::make_unique<platform::InstanceMarker>("TolvaneMutex");
    BeginStartup(services);
    // The help key is installed only under a QApplication; under any other application object
    // helpKey stays null.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        program.helpKey = InstallHelpKey(*app, services);
    program.files = std::make_unique<DataFiles>(services.drives);
    program.categories = std::make_unique<categories::CategoryTable>();

    StartupFolderScreens screens(services);
    // On shut-down the result holds only marker, files and categories, and mainWindow stays null.
    if (ResolveDatabaseFolder(services, *program.files, screens) == FolderResolution::ShutDown)
        return program;
    // Loaded only after the folder is resolved, as the fileLocations seam also does after it
    // resolves again.
    program.categories->LoadCategories(program.files->LocalCategoryFile());

    program.settings = std::make_unique<MainSettings>();
    program.storeReactions = std::make_unique<PromptingStoreReactions>(services);
    // The store keeps references to files and storeReactions. Both are declared earlier in
    // StartedProgram, so the store is destroyed before them.
    program.store = std::make_unique<AddressStore>(*program.files, *program.storeReactions);
    program.usps = std::make_unique<UspsChecker>(services);
    // The context refers to five objects made above. The two empty slots start blank, and
    // verifyAddress is filled next.
    program.databaseScreen = std::make_unique<DatabaseScreenContext>(DatabaseScreenContext{
        services, *program.store, *program.categories, *program.files, *program.settings, {}, {}});
    // Zip+4 on the database screen verifies as the main window does.
    program.databaseScreen->verifyAddress = program.usps->Verifier();
    program.decrypter =
        std::make_unique<platform::WinePrintFileDecrypter>(platform::WinePrintFileDecrypter::BesideProgram());
    program.windowTitles = std::make_unique<platform::XcbWindowTitles>();

    // The seams copy raw pointers out of program's unique_ptrs. Those pointers stay valid after
    // program is moved out, because moving a unique_ptr does not move the object it owns.
    const auto makeSeams = [&services, &program](frmMain& main) {
        ComposerSeams seams;
        seams.verifyAddress = program.usps->Verifier();
        seams.uspsSettings = [usps = program.usps.get()] { usps->ShowSettings(); };
        ConnectDatabaseScreen(seams, *program.databaseScreen, &main);
        seams.selectDrakeClients = [&services, main = &main, settings = program.settings.get(),
                                    decrypter = program.decrypter.get(), store = program.store.get(),
                                    table = program.categories.get()](int, int& listSource) {
            // The database screen's export routine, over the highlighted clients.
            const auto exportEntries = [&services](const std::vector<AddressRecord>& chosen) {
                // The entries callback indexes chosen by reference, so the chosen records must
                // live until the export returns.
                ExportToCsvFile(services, QApplication::activeModalWidget(), [&chosen] {
                    ExportEntries entries;
                    entries.count = qsizetype(chosen.size());
                    entries.at = [&chosen](qsizetype i) -> const AddressRecord& { return chosen[size_t(i)]; };
                    return entries;
                });
            };
            return SelectDrakeClients({services, *settings, version::kMajor, decrypter, store, table,
                                       exportEntries, [main] { main->SetupFileLocations(); }},
                                      listSource, main);
        };
        seams.quickGrab = [&services, main = &main, settings = program.settings.get(),
                           decrypter = program.decrypter.get(), windows = program.windowTitles.get()] {
            return RunQuickGrab({services, *settings, version::kMajor, decrypter, windows, main});
        };
        seams.fileLocations = [&services, main = &main, settings = program.settings.get(),
                               files = program.files.get(), categories = program.categories.get()] {
            frmFileLocations screen(LocationsOf(*settings), services, main);
            screen.onApply = [&services, settings](const FileLocations& l) {
                ApplyLocations(*settings, l);
                WriteFileLocations(*services.settings, l);
            };
            screen.exec();
            // The folder is resolved again after the screen, since the locations may have changed.
            // On shut-down, DBFolder and the categories are left as they were.
            StartupFolderScreens screens(services);
            if (ResolveDatabaseFolder(services, *files, screens) == FolderResolution::ShutDown) return;
            settings->DBFolder = files->folder();
            categories->LoadCategories(files->LocalCategoryFile());
        };
        seams.checkForUpdate = [&services, main = &main,
                                settings = program.settings.get()](bool interactive) {
            const update::UpdateCheckResult result =
                update::CheckForUpdate(services, interactive, settings->LastUpdateCheck);
            // Nothing is shown when no update is available.
            if (!result.available) return;
            services.CloseHelpWindows();
            frmUpdate screen(result, update::DefaultUpdateSource(services), services, main);
            screen.exec();
        };
        return seams;
    };
    program.mainWindow =
        std::make_unique<frmMain>(services, *program.files, *program.store, *program.settings, makeSeams);
    // Closing the window ends the program here.
    QObject::connect(program.mainWindow.get(), &frmMain::Closed, [&services] { ShutDown(services); });
    program.mainWindow->Load(WantsShowVersion(arguments));
    return program;
}
