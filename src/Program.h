#pragma once
// The composition root: makes the shared objects of a run (data-file paths,
// categories, the remembered settings, the address store) and the main window
// with every seam filled, and keeps them together until the program ends.
#include <QObject>
#include <QStringList>

#include <memory>

class AddressStore;
class DataFiles;
struct DatabaseScreenContext;
struct MainSettings;
class PromptingStoreReactions;
class UspsChecker;
class frmMain;

namespace categories {
class CategoryTable;
}

namespace platform {
class InstanceMarker;
class PrintFileDecrypter;
class WindowTitles;
struct Services;
} // namespace platform

struct StartedProgram {
    StartedProgram();
    StartedProgram(StartedProgram&&) noexcept;
    ~StartedProgram();

    std::unique_ptr<platform::InstanceMarker> marker;
    std::unique_ptr<DataFiles> files;
    std::unique_ptr<categories::CategoryTable> categories;
    // Read by the main window when it loads and written when it closes; the
    // other screens keep their parts in it.
    std::unique_ptr<MainSettings> settings;
    std::unique_ptr<PromptingStoreReactions> storeReactions;
    std::unique_ptr<AddressStore> store;
    // USPS checks for every Zip+4 button (main window, database screen).
    std::unique_ptr<UspsChecker> usps;
    // Drake's print-file library under Wine, for the Drake client screen.
    std::unique_ptr<platform::PrintFileDecrypter> decrypter;
    // The desktop's window titles, where Quick Grab looks for Drake.
    std::unique_ptr<platform::WindowTitles> windowTitles;
    std::unique_ptr<QObject> helpKey;    // F1 on every screen
    std::unique_ptr<frmMain> mainWindow; // null when start-up ended the program
    std::unique_ptr<DatabaseScreenContext> databaseScreen;
};

// The start-up sequence. The window ends the program through ShutDown when it
// closes.
StartedProgram RunStartup(const platform::Services& services, const QStringList& arguments);
