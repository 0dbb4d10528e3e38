#include "Program.h"

#include "app/DataFiles.h"
#include "app/MainSettings.h"
#include "app/Version.h"
#include "app/Startup.h"
#include "database/Categories.h"
#include "database/DatabasePrompts.h"
#include "database/UspsChecker.h"
#include "drake/DrakeQuickGrab.h"
#include "drake/frmDrake.h"
#include "envelope/frmMain.h"
#include "platform/Services.h"
#include "platform/linux/InstanceMarker.h"
#include "platform/linux/WineDecrypter.h"
#include "platform/linux/XcbWindowTitles.h"

StartedProgram::StartedProgram() = default;
StartedProgram::StartedProgram(StartedProgram&&) noexcept = default;
StartedProgram::~StartedProgram() = default;

StartedProgram RunStartup(const platform::Services& services, const QStringList& arguments) {
    StartedProgram program;
    program.marker = BeginStartup(services);
    program.files = std::make_unique<DataFiles>(services.drives);
    program.categories = std::make_unique<categories::CategoryTable>();

    StartupFolderScreens screens(services);
    if (ResolveDatabaseFolder(services, *program.files, screens) == FolderResolution::ShutDown)
        return program;
    program.categories->LoadCategories(program.files->LocalCategoryFile());

    program.storeReactions = std::make_unique<PromptingStoreReactions>(services);
    program.store = std::make_unique<AddressStore>(*program.files, *program.storeReactions);
    program.usps = std::make_unique<UspsChecker>(services);
    program.mainWindow = std::make_unique<frmMain>(services, *program.files, *program.store);
    program.mainWindow->seams.verifyAddress = program.usps->Verifier();
    program.mainWindow->seams.uspsSettings = [usps = program.usps.get()] { usps->ShowSettings(); };
    program.decrypter = std::make_unique<platform::WinePrintFileDecrypter>(
        platform::WinePrintFileDecrypter::BesideProgram());
    program.mainWindow->seams.selectDrakeClients = [&services, main = program.mainWindow.get(),
                                                    decrypter = program.decrypter.get(),
                                                    store = program.store.get(),
                                                    table = program.categories.get()](int, int& listSource) {
        // The CSV export joins here once the shared export routine exists.
        std::function<void()> locations;
        if (main->seams.fileLocations)
            locations = [main] {
                main->seams.fileLocations();
                main->ShowDrakeButtons();
            };
        return SelectDrakeClients({services, main->settings(), version::kMajor, decrypter, store, table, {}, locations},
                                  listSource, main);
    };
    program.windowTitles = std::make_unique<platform::XcbWindowTitles>();
    program.mainWindow->seams.quickGrab = [&services, main = program.mainWindow.get(),
                                           decrypter = program.decrypter.get(),
                                           windows = program.windowTitles.get()] {
        return RunQuickGrab({services, main->settings(), version::kMajor, decrypter, windows, main});
    };
    QObject::connect(program.mainWindow.get(), &frmMain::Closed, [&services] { ShutDown(services); });
    program.mainWindow->Load(WantsShowVersion(arguments));
    return program;
}
