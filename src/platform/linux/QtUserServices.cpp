/*
 * Provides the user-interaction services on Qt widgets: message boxes, folder and file pickers, a
 * single help window, opening addresses on the desktop, and ending the application. Each dialog is
 * built on the stack with the active window as its parent and is run with exec, so it is modal and
 * is gone when the call returns. The message box and the help viewer work together: a Help click
 * shows the message's topic in the viewer and then builds the box again. The viewer's window has
 * an event filter that keeps it usable while that box is modal. DesktopShell hands addresses to a
 * replaceable opener and reports a refusal through the message-box service.
 */
#include "platform/linux/QtUserServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

namespace platform {
namespace {

// Pairs a Qt button with the answer returned when it is clicked; Show counts defaultButton into a
// set from one and uses the set's last entry for a box closed without a click.
struct ButtonChoice {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

// The order of each set is the display order and also chooses the close answer: YesNo closes as
// No, and AbortRetryIgnore closes as Ignore.
std::vector<ButtonChoice> ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return {{QMessageBox::Ok, MsgAnswer::Ok}};
    case MsgButtons::OkCancel:
        return {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo: return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgAnswer::Yes},
                {QMessageBox::No, MsgAnswer::No},
                {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgAnswer::Abort},
                {QMessageBox::Retry, MsgAnswer::Retry},
                {QMessageBox::Ignore, MsgAnswer::Ignore}};
    }
    // Reached only for a value outside the listed enumerators, which gets a plain OK box.
    return {{QMessageBox::Ok, MsgAnswer::Ok}};
}

// MsgIcon::None, and any value not listed, falls through to a box without an icon.
QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Keeps a window usable while modal windows are open: Qt blocks every window
// but a modal window's own transients, so whenever a modal window would block
// this one, this one becomes its transient.
class UnblockedByModals : public QObject {
public:
    using QObject::QObject;

protected:
    // Returns false so the blocked event still reaches Qt. The reparenting is skipped when the
    // modal window already descends from this one through transients, since that would make a
    // parent loop.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked && watched->isWindowType()) {
            auto* window = static_cast<QWindow*>(watched);
            QWindow* modal = QGuiApplication::modalWindow();
            if (modal && modal != window && !window->isAncestorOf(modal, QWindow::IncludeTransients))
                window->setTransientParent(modal);
        }
        return false;
    }
};

} // namespace

MsgAnswer QtMessageBoxes::Show(const Message& message) {
    const auto choices = ButtonsOf(message.buttons);
    // Each pass builds a fresh box with the same settings, so a box reappears after Help without
    // keeping old state.
    for (;;) {
        QMessageBox box(IconOf(message.icon), message.title, message.text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        for (const auto& choice : choices) box.addButton(choice.button);
        // A helpTopic of 0 means the message has no Help button.
        if (message.helpTopic != 0) box.addButton(QMessageBox::Help);
        // defaultButton counts from 1 and is clamped into the set; for YesNoCancel, 0 gives Yes
        // (clamped to 1, index 0), 2 gives No, and 7 gives Cancel (clamped to 3, index 2).
        const int def = std::clamp(message.defaultButton, 1, int(choices.size())) - 1;
        box.setDefaultButton(choices[size_t(def)].button);
        // Esc closes a box with one answer; Qt finds no escape button by
        // itself once a Help button stands beside the lone OK.
        if (choices.size() == 1) box.setEscapeButton(box.button(choices.front().button));
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        if (clicked == QMessageBox::Help) {
            // Without a help viewer, a Help click only reopens the box.
            if (m_help) m_help->ShowTopic(message.helpTopic);
            continue;
        }
        // Anything that matches no choice, Help aside, falls to the close answer below.
        for (const auto& choice : choices)
            if (choice.button == clicked) return choice.answer;
        // Closed by Esc or the window frame: the cancel-like answer of the set.
        return choices.size() == 1 ? choices.front().answer : choices.back().answer;
    }
}

std::optional<QString> QtFolderBrowser::BrowseForFolder(const QString& title, const QString& startFolder,
                                                        const QString& note) {
    QFileDialog dialog(QApplication::activeWindow(), title, startFolder);
    dialog.setObjectName("folderBrowser");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!note.isEmpty()) {
        // Qt's own dialog, the one whose layout can take the note.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // If the layout is not a grid, the dialog runs without the note.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* label = new QLabel(note, &dialog);
            label->setObjectName("lblNote");
            label->setWordWrap(true);
            // The label takes a new row below all existing rows and spans every column.
            grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    // An accepted dialog with no selection counts the same as Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

namespace {

// The request's filters, chosen filter and starting file or folder, then the
// dialog run; the chosen file, or nothing on Cancel.
std::optional<QString> RunFileDialog(QFileDialog& dialog, const OpenFileRequest& request) {
    dialog.setNameFilters(request.filters);
    // An index outside the filter list, such as -1, leaves Qt's own first filter selected.
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog.selectNameFilter(request.filters[request.selectedFilter]);
    // A default name replaces the start folder rather than joining it; the start folder is used
    // only when no name is given.
    if (!request.defaultName.isEmpty())
        dialog.selectFile(request.defaultName);
    else if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

std::optional<QString> QtFileDialogs::OpenFile(const OpenFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    return RunFileDialog(dialog, request);
}

std::optional<QString> QtFileDialogs::SaveFile(const SaveFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    return RunFileDialog(dialog, request);
}

// Deletes the help window if it still exists.
TopicHelpViewer::~TopicHelpViewer() { Shutdown(); }

// Only the page of topic 10 is checked, as a sign that the help pages are in the resources; the
// error out-parameters are set only on failure.
bool TopicHelpViewer::Initialise(int& errorNumber, QString& errorText) {
    if (QFile::exists(":/help/10.html")) return true;
    errorNumber = 53;
    errorText = QStringLiteral("The help topics are missing from this build.");
    return false;
}

// The window deletes itself on close, which turns the QPointer null, so the next call after a
// close builds a new window.
void TopicHelpViewer::ShowTopic(int topic) {
    if (!m_window) {
        m_window = new QTextBrowser;
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setObjectName("helpViewer");
        m_window->setWindowTitle("Tolvane Help");
        m_window->setOpenExternalLinks(true);
        m_window->resize(775, 540);
        m_window->move(0, 0);
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), m_window);
        QObject::connect(close, &QShortcut::activated, m_window, &QWidget::close);
        m_window->winId(); // makes the window handle that Qt blocks or not
        // The filter's parent is the window, so the filter is deleted together with it.
        m_window->windowHandle()->installEventFilter(new UnblockedByModals(m_window));
    }
    // Topic 12 loads qrc:/help/12.html; the window is shown and raised each time, so a request
    // made from a dialog brings it to the front.
    m_window->setSource(QUrl(QString("qrc:/help/%1.html").arg(topic)));
    m_window->show();
    m_window->raise();
}

void TopicHelpViewer::CloseAll() {
    // Closing also deletes the window, through WA_DeleteOnClose.
    if (m_window) m_window->close();
}

void TopicHelpViewer::Shutdown() {
    // Deletes at once instead of closing; the QPointer makes a second call, or a call after a
    // close, do nothing.
    if (m_window) delete m_window.data();
}

// The default opener is OpenWithDesktop; the other constructor lets the caller supply a different
// one.
DesktopShell::DesktopShell(MessageBoxes* messages) : m_messages(messages), m_open(&OpenWithDesktop) {}

// The process has the application object as its parent, so it outlives this call; each handler
// deletes it later, once it has finished or failed to start.
void DesktopShell::OpenWithDesktop(const QUrl& url, std::function<void()> refused) {
    auto* process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process,
                     [process, refused](int code, QProcess::ExitStatus status) {
                         // A crash or any non-zero exit code counts as refused.
                         if (status != QProcess::NormalExit || code != 0) refused();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, url, refused](QProcess::ProcessError e) {
                         // Other errors are left to the finished handler.
                         if (e != QProcess::FailedToStart) return;
                         // No xdg-open: Qt's own way, which knows only whether it started something.
                         if (!QDesktopServices::openUrl(url)) refused();
                         process->deleteLater();
                     });
    // The URL is passed fully encoded, so spaces and non-ASCII characters reach xdg-open as
    // percent escapes.
    process->start("xdg-open", {url.toString(QUrl::FullyEncoded)});
}

void DesktopShell::Tell(const QString& title, const QString& text) {
    // Without a message-box service, the user is not told.
    if (!m_messages) return;
    Message m;
    m.title = title;
    m.text = text;
    m.icon = MsgIcon::Exclamation;
    m_messages->Show(m);
}

void DesktopShell::OpenUrl(const QString& url) {
    // The refusal lambda captures this, so the shell must still exist when a refusal is reported
    // later.
    m_open(QUrl(url), [this, url] {
        Tell("No Web Browser", "Tolvane could not start a web browser to show this page:\r\n\r\n" + url +
                                   "\r\n\r\nYou can open it by typing the address into any web browser.");
    });
}

void DesktopShell::OpenMail(const QString& address, const QString& subject) {
    QUrl url("mailto:" + address);
    QUrlQuery query;
    // The subject is added even when empty and is percent-encoded: address a@b with subject "Hi
    // there" gives mailto:a@b?subject=Hi%20there.
    query.addQueryItem("subject", subject);
    url.setQuery(query);
    m_open(url, [this, address, subject] {
        Tell("No E-Mail Program",
             "Tolvane could not start an e-mail program to write to:\r\n\r\n" + address +
                 "\r\n\r\nYou can send your message from any e-mail program to this address" +
                 (subject.isEmpty() ? QString(".") : ", with the subject \"" + subject + "\"."));
    });
}

void DesktopShell::Beep() { QApplication::beep(); }

void ApplicationLifecycle::EndProcess() {
    // The flag is set before closeAllWindows so that this re-entry returns at once; exit(0) asks
    // the event loop to end rather than ending the process here.
    if (m_ended) return; // closing the main window comes back here
    m_ended = true;
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

} // namespace platform
