#pragma once
// Small services that reach outside the program: folder dialog, help viewer,
// the default browser and mail program, the beep, ending the process.
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // The chosen folder, or nothing when the user cancels. A note is shown in
    // the dialog, below the folders.
    virtual std::optional<QString> BrowseForFolder(const QString& title, const QString& startFolder,
                                                   const QString& note) = 0;
    std::optional<QString> BrowseForFolder(const QString& title, const QString& startFolder) {
        return BrowseForFolder(title, startFolder, {});
    }
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // False when no help can be shown at all; errorNumber and errorText say why.
    virtual bool Initialise(int& errorNumber, QString& errorText) = 0;
    virtual void SetHelpFile(const QString& path) = 0;
    virtual void ShowTopic(int topic) = 0;
    virtual void CloseAll() = 0;
    virtual void Shutdown() = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    virtual void OpenUrl(const QString& url) = 0;
    virtual void OpenMail(const QString& address, const QString& subject) = 0;
    virtual void Beep() = 0;
};

// How the process ends; tests replace it so that an orderly shut-down can be
// observed without leaving the test.
class Lifecycle {
public:
    virtual ~Lifecycle() = default;
    virtual void EndProcess() = 0;
    virtual bool Ended() const = 0;
};

} // namespace platform

namespace platform {

struct OpenFileRequest {
    QString title;
    QStringList filters;    // "Name (*.a *.b)"
    int selectedFilter = 0; // index into filters
    QString defaultName;    // the current file, if any
    QString startFolder;    // used when there is no default name
};

using SaveFileRequest = OpenFileRequest;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> OpenFile(const OpenFileRequest& request) = 0;
    // The file to write, the user asked before replacing one that exists;
    // nothing when the user cancels (or where no file can be chosen).
    virtual std::optional<QString> SaveFile(const SaveFileRequest&) { return std::nullopt; }
};

} // namespace platform
