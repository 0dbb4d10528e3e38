#pragma once
// Test doubles for every platform service, with the settings store and the
// program folder in a fresh temporary folder (and the real package reader),
// gathered in `services` for the code under test; `files` names the data
// files of the database folder.
#include "FakePrinters.h"
#include "ScriptedMessageBoxes.h"
#include "TestPictures.h"
#include "app/DataFiles.h"
#include "platform/DriveMap.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/UserServices.h"
#include "platform/linux/DpkgPackageFiles.h"
#include "platform/linux/IniSettingsStore.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

class FakeFolderBrowser : public platform::FolderBrowser {
public:
    QStringList answers;                            // taken from the front; an empty text cancels
    std::vector<std::pair<QString, QString>> asked; // title, start folder
    QStringList notes;
    using platform::FolderBrowser::BrowseForFolder;
    std::optional<QString> BrowseForFolder(const QString& title, const QString& start,
                                           const QString& note) override;
};

class FakeHelpViewer : public platform::HelpViewer {
public:
    bool available = true;
    std::vector<int> topics;
    int closeAllCalls = 0;
    bool shutDown = false;
    QString helpFile;
    bool Initialise(int& number, QString& text) override;
    void SetHelpFile(const QString& path) override { helpFile = path; }
    void ShowTopic(int topic) override { topics.push_back(topic); }
    void CloseAll() override { ++closeAllCalls; }
    void Shutdown() override { shutDown = true; }
};

class FakeShell : public platform::Shell {
public:
    std::vector<QString> urls;
    std::vector<std::pair<QString, QString>> mails;
    int beeps = 0;
    void OpenUrl(const QString& url) override { urls.push_back(url); }
    void OpenMail(const QString& a, const QString& s) override { mails.emplace_back(a, s); }
    void Beep() override { ++beeps; }
};

class FakeFileDialogs : public platform::FileDialogs {
public:
    QStringList answers; // taken from the front; an empty text cancels
    std::vector<platform::OpenFileRequest> asked;
    std::optional<QString> OpenFile(const platform::OpenFileRequest& request) override {
        asked.push_back(request);
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty()) return std::nullopt;
        return answer;
    }
    std::vector<platform::SaveFileRequest> saveAsked;
    std::optional<QString> SaveFile(const platform::SaveFileRequest& request) override {
        saveAsked.push_back(request);
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty()) return std::nullopt;
        return answer;
    }
};

class FakeLifecycle : public platform::Lifecycle {
public:
    void EndProcess() override { m_ended = true; }
    bool Ended() const override { return m_ended; }

private:
    bool m_ended = false;
};

class TestServices {
public:
    TestServices();
    ~TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    QString dir() const { return m_dir.path(); }
    QString programFolder() const { return m_dir.path() + "/program"; }
    // Where the user's own data goes when the program folder cannot be written.
    QString userDataFolder() const { return m_dir.path() + "/home/.local/share/Tolvane"; }
    // The program folder becomes one this user cannot write to, even as root:
    // a file stands where one of its levels should be, as an installed
    // program's folder belongs to root.
    void MakeProgramFolderUnwritable();
    QString iniPath() const { return m_dir.path() + "/config/Tolvane.ini"; }
    // A new settings store on the same INI file, as after a restart.
    void RestartSettings();

    std::unique_ptr<platform::IniSettingsStore> settings;
    std::unique_ptr<platform::DriveMap> drives;
    ScriptedMessageBoxes messages;
    FakeFolderBrowser folders;
    FakeHelpViewer help;
    FakeShell shell;
    FakeLifecycle lifecycle;
    FakeFileDialogs fileDialogs;
    platform::MetafilePictureReader pictures = TestPictureReader();
    FakePrinters printers;
    platform::DpkgPackageFiles packages;
    platform::Services services;
    DataFiles files;

    // The database folder: the temporary folder itself unless given.
    void SetDatabaseFolder(const QString& folder) { files.SetFolder(folder); }

private:
    QTemporaryDir m_dir;
};
