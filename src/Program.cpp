#include "Program.h"

#include "app/DataFiles.h"
#include "app/FileLocations.h"
#include "app/Startup.h"
#include "app/UpdateCheck.h"
#include "app/frmFileLocations.h"
#include "app/frmUpdate.h"
#include "database/Categories.h"
#include "database/DatabasePrompts.h"
#include "database/UspsChecker.h"
#include "envelope/frmMain.h"
#include "platform/Services.h"
#include "platform/linux/InstanceMarker.h"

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
    program.mainWindow->seams.fileLocations = [&services, files = program.files.get(),
                                               categories = program.categories.get(),
                                               main = program.mainWindow.get()] {
        frmFileLocations screen(LocationsOf(main->settings()), services, main);
        screen.onApply = [&services, main](const FileLocations& l) {
            ApplyLocations(main->settings(), l);
            WriteFileLocations(*services.settings, l);
        };
        screen.exec();
        StartupFolderScreens screens(services);
        if (ResolveDatabaseFolder(services, *files, screens) == FolderResolution::ShutDown) return;
        main->settings().DBFolder = files->folder();
        categories->LoadCategories(files->LocalCategoryFile());
    };
    program.mainWindow->seams.checkForUpdate = [&services, main = program.mainWindow.get()](bool interactive) {
        const update::UpdateCheckResult result =
            update::CheckForUpdate(services, interactive, main->settings().LastUpdateCheck);
        if (!result.available) return;
        services.CloseHelpWindows();
        frmUpdate screen(result.changes, DefaultUpdateSource(services), services, main);
        screen.exec();
    };
    QObject::connect(program.mainWindow.get(), &frmMain::Closed, [&services] { ShutDown(services); });
    program.mainWindow->Load(WantsShowVersion(arguments));
    return program;
}
