#include "TestServices.h"

#include <QDir>

std::optional<QString> FakeFolderBrowser::BrowseForFolder(const QString& title, const QString& start) {
    asked.emplace_back(title, start);
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isEmpty()) return std::nullopt;
    return answer;
}

bool FakeHelpViewer::Initialise(int& number, QString& text) {
    if (available) return true;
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
    RestartSettings();
}

void TestServices::RestartSettings() {
    drives.reset();
    settings.reset();
    settings = std::make_unique<platform::IniSettingsStore>(iniPath());
    drives = std::make_unique<platform::DriveMap>(*settings);
    services.settings = settings.get();
    services.drives = drives.get();
    DataFiles moved(drives.get());
    if (!files.folder().isEmpty()) moved.SetFolder(files.folder());
    files = moved;
}

TestServices::~TestServices() = default;
