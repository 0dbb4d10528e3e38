#pragma once
// The widget-based implementations of the user-interaction services.
#include "platform/MessageBoxes.h"
#include "platform/UserServices.h"

#include <QPointer>

#include <functional>

class QTextBrowser;
class QUrl;

namespace platform {

class QtMessageBoxes : public MessageBoxes {
public:
    // The Help button of a message shows its topic in `help`.
    explicit QtMessageBoxes(HelpViewer* help = nullptr) : m_help(help) {}
    MsgAnswer Show(const Message& message) override;

private:
    HelpViewer* m_help;
};

class QtFolderBrowser : public FolderBrowser {
public:
    std::optional<QString> BrowseForFolder(const QString& title, const QString& startFolder,
                                           const QString& note) override;
};

// Help topics are HTML pages shipped inside the program (":/help/<topic>.html"),
// shown in one help window. The window stays usable while a modal dialog is
// open (help is asked for from dialogs), and Esc closes it.
class TopicHelpViewer : public HelpViewer {
public:
    ~TopicHelpViewer() override;
    bool Initialise(int& errorNumber, QString& errorText) override;
    void SetHelpFile(const QString& path) override { m_helpFile = path; }
    void ShowTopic(int topic) override;
    void CloseAll() override;
    void Shutdown() override;

    QString helpFile() const { return m_helpFile; }

private:
    QString m_helpFile;
    QPointer<QTextBrowser> m_window;
};

// The desktop's browser and mail program. When none can be started the user
// is told so, with the address, through the message-box service.
class DesktopShell : public Shell {
public:
    // Hands a URL to the desktop; calls `refused`, at once or later, when no
    // program takes it.
    using Opener = std::function<void(const QUrl&, std::function<void()> refused)>;
    // `messages` tells the user when no program takes an address.
    explicit DesktopShell(MessageBoxes* messages);
    DesktopShell(MessageBoxes* messages, Opener open) : m_messages(messages), m_open(std::move(open)) {}

    void OpenUrl(const QString& url) override;
    void OpenMail(const QString& address, const QString& subject) override;
    void Beep() override;

private:
    void Tell(const QString& title, const QString& text);
    // xdg-open, watched until it ends: it reports a missing browser or mail
    // program only through its exit code.
    static void OpenWithDesktop(const QUrl& url, std::function<void()> refused);

    MessageBoxes* m_messages;
    Opener m_open;
};

class QtFileDialogs : public FileDialogs {
public:
    std::optional<QString> OpenFile(const OpenFileRequest& request) override;
    std::optional<QString> SaveFile(const SaveFileRequest& request) override;
};

class ApplicationLifecycle : public Lifecycle {
public:
    void EndProcess() override;
    bool Ended() const override { return m_ended; }

private:
    bool m_ended = false;
};

} // namespace platform
