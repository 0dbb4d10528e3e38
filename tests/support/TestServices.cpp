/*
 * Fakes folder browsing and help, and builds TestServices. The constructor points every service
 * slot at its member double, sets the program and user-data folders under the temporary directory
 * and creates the settings. RestartSettings swaps in a new settings store and drive map on the
 * same INI file, keeping a database folder that was set before.
 */
#include "TestServices.h"

#include <QDir>
#include <QFile>

std::optional<QString> FakeFolderBrowser::BrowseForFolder(const QString& title, const QString& start,
                                                          const QString& note) {
    // Every call is recorded, including ones that then cancel.
    asked.emplace_back(title, start);
    notes << note;
    // Answers are taken from the front. When none are left, or the answer is empty, the result is
    // nullopt, as for a cancelled dialog.
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isEmpty()) return std::nullopt;
    return answer;
}

bool FakeHelpViewer::Initialise(int& number, QString& text) {
    if (available) return true;
    // The out-parameters are filled only when the viewer is not available; otherwise they are left
    // untouched.
    number = 429;
    text = "Help viewer missing";
    return false;
}

TestServices::TestServices() {
    QDir().mkpath(programFolder());
    services.messages = &messages;
    services.folders = &folders;
    services.help = &help;
    services.shell = &shell;
    services.lifecycle = &lifecycle;
    services.files = &fileDialogs;
    services.pictures = &pictures;
    services.printers = &printers;
    services.packages = &packages;
    services.programFolder = programFolder();
    services.userDataFolder = userDataFolder();
    RestartSettings();
}

void TestServices::MakeProgramFolderUnwritable() {
    QFile blocker(m_dir.path() + "/installed");
    blocker.open(QIODevice::WriteOnly);
    // The program folder becomes a path below a plain file, such as dir/installed/tolvane, so
    // creating it fails whoever tries.
    services.programFolder = blocker.fileName() + "/tolvane";
}

void TestServices::RestartSettings() {
    // The drive map is dropped before the store it was built from, and is made again only after
    // the new store exists.
    drives.reset();
    settings.reset();
    settings = std::make_unique<platform::IniSettingsStore>(iniPath());
    drives = std::make_unique<platform::DriveMap>(*settings);
    services.settings = settings.get();
    services.drives = drives.get();
    // DataFiles is rebuilt on the new drive map. A database folder that was already set carries
    // over; an empty one means none was set.
    DataFiles moved(drives.get());
    if (!files.folder().isEmpty()) moved.SetFolder(files.folder());
    files = moved;
}

TestServices::~TestServices() = default;
