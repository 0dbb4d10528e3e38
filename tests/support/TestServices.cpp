#include "TestServices.h"

#include "app/basMain.h"
#include "platform/Services.h"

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
    RestartSettings();
    auto& s = platform::services();
    s.messages = &messages;
    s.folders = &folders;
    s.help = &help;
    s.shell = &shell;
    s.lifecycle = &lifecycle;
    s.files = &files;
    s.programFolder = programFolder();
}

void TestServices::RestartSettings() {
    drives.reset();
    settings.reset();
    settings = std::make_unique<platform::IniSettingsStore>(iniPath());
    drives = std::make_unique<platform::DriveMap>(*settings);
    platform::services().settings = settings.get();
    platform::services().drives = drives.get();
}

TestServices::~TestServices() {
    platform::services() = platform::Services{};
    SetDatabaseFolder({});
}
