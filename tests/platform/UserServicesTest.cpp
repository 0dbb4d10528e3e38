/*
 * Drives the Linux user services through real Qt widgets: the topic help viewer, message boxes,
 * the folder browser, and the desktop shell that opens web and mail addresses. HelpWindow finds
 * the visible help window by its object name. EscClosesHelp sends that window Esc through the
 * window system, to show whether an open modal dialog blocks it. The lambdas handed to ModalScreen
 * play the user on the dialog they are given and close it, so the call under test can return. The
 * shell tests replace the desktop launch with a recording function or a stub xdg-open placed first
 * on PATH, then read back the messages TestServices recorded.
 */
#include "platform/linux/QtUserServices.h"
#include "support/ModalScreen.h"
#include "support/TestServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Scans the top-level widgets on each call instead of keeping a pointer, because the help window
// may be deleted when it closes. Returns null when no visible widget is named helpViewer, so a
// hidden help window counts as closed.
QWidget* HelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpViewer" && w->isVisible()) return w;
    return nullptr;
}

// The user clicks the help window and presses Esc. The key takes the window
// system's path, which drops it for a window that a modal window blocks.
bool EscClosesHelp() {
    QPointer<QWidget> help = HelpWindow(); // a closed help window deletes itself
    // With no help window open there is nothing to close, and that counts as a failure.
    if (!help) return false;
    help->activateWindow(); // as a click on it would
    QApplication::processEvents();
    // Targeting the QWindow rather than the widget is what lets a modal block show up in this
    // check.
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    // The QPointer turns null if Esc deleted the window; a window that only hid passes too.
    return !help || !help->isVisible();
}

// Application-modal dialog shown as soon as it is built, so the help requests below happen while
// it blocks other windows. Its destructor at the end of scope removes that modality.
struct ModalDialog : QDialog {
    explicit ModalDialog(QWidget* parent = nullptr) : QDialog(parent) {
        setWindowModality(Qt::ApplicationModal);
        show();
    }
};

} // namespace

TEST(HelpViewer, StaysUsableWhileModalWindowsAreOpen) {
    platform::TopicHelpViewer viewer;
    {
        ModalDialog dialog;
        // Topic 15 must load qrc:/help/15.html, and the dialog is already modal when the help
        // opens.
        viewer.ShowTopic(15);
        ASSERT_NE(HelpWindow(), nullptr);
        EXPECT_EQ(qobject_cast<QTextBrowser*>(HelpWindow())->source(), QUrl("qrc:/help/15.html"));
        EXPECT_TRUE(EscClosesHelp()) << "help asked for from a modal dialog";

        // Here the help opens first, and then a second modal window, parented to the dialog, opens
        // after it.
        viewer.ShowTopic(300);
        ModalDialog message(&dialog);
        EXPECT_TRUE(EscClosesHelp()) << "a second modal window opened after the help";

        viewer.ShowTopic(200);
        // Hiding the second modal leaves only the first dialog blocking.
        message.hide();
        EXPECT_TRUE(EscClosesHelp()) << "help asked for from the second, which then closed";
        // Shown just before the dialog is destroyed at the closing brace, so the last check runs
        // with no modal window open.
        viewer.ShowTopic(10);
    }
    EXPECT_TRUE(EscClosesHelp()) << "help outlives the dialog it was asked for from";
}

// The warning the definitions editor shows while another user has it open
// has OK and Help; Esc closes it like OK.
TEST(MessageBoxes, EscClosesABoxWithOneAnswerBesideItsHelpButton) {
    // The fake viewer records each topic it is asked for; Esc must never press Help, so the list
    // stays empty.
    FakeHelpViewer help;
    platform::QtMessageBoxes boxes(&help);
    // Each button set is paired with the answer Esc must give: Ok for Ok, No for YesNo, Cancel for
    // RetryCancel.
    const struct {
        platform::MsgButtons buttons;
        platform::MsgAnswer answer;
    } cases[] = {
        {platform::MsgButtons::Ok, platform::MsgAnswer::Ok},
        {platform::MsgButtons::YesNo, platform::MsgAnswer::No},
        {platform::MsgButtons::RetryCancel, platform::MsgAnswer::Cancel},
    };
    for (const auto& c : cases) {
        ModalScreen user([](QWidget* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            if (!box->isVisible()) return;
            ADD_FAILURE() << "Esc left the box open";
            // Clicking the first button closes a box that Esc left open, so Show still returns and
            // the remaining cases run.
            qobject_cast<QMessageBox*>(box)->buttons().front()->click();
        });
        platform::Message m;
        m.title = "Multi-User Conflict";
        m.text = "Only one user at a time may access the Envelope Definitions screen.";
        m.buttons = c.buttons;
        // A help topic gives the box its Help button beside the listed buttons.
        m.helpTopic = 25;
        EXPECT_EQ(boxes.Show(m), c.answer) << int(c.buttons);
    }
    EXPECT_TRUE(help.topics.empty());
}

TEST(FolderBrowser, ShowsTheNoteInTheDialogAndTheTitleOnItsBar) {
    QTemporaryDir start;
    platform::QtFolderBrowser browser;
    QString title, note, shownFolder;
    // Records what the dialog shows and then rejects it; a rejected browse must return nullopt.
    ModalScreen user([&](QWidget* dialog) {
        title = dialog->windowTitle();
        // The note is found by object name; without a label named lblNote, note stays empty and
        // the check below fails.
        if (auto* label = dialog->findChild<QLabel*>("lblNote")) note = label->text();
        shownFolder = static_cast<QFileDialog*>(dialog)->directory().absolutePath();
        static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(browser.BrowseForFolder("Select Address Database Folder", start.path(),
                                      "[You must have read/write access to the selected folder]"),
              std::nullopt);
    EXPECT_EQ(title, "Select Address Database Folder");
    EXPECT_EQ(note, "[You must have read/write access to the selected folder]");
    EXPECT_EQ(shownFolder, start.path());
}

TEST(DesktopShell, SaysSoWhenNoProgramTakesTheAddress) {
    TestServices t;
    // Each case pairs a shell call with the exact URL handed to the desktop and the warning shown
    // when nothing takes it. With QUrl::FullyEncoded, the subject's spaces come back as %20 while
    // its commas stay. An empty subject still leaves subject= on the address, but the warning then
    // drops its subject sentence.
    const struct {
        std::function<void(platform::Shell&)> ask;
        QString handed; // to the desktop
        QString title, text;
    } cases[] = {
        {[](platform::Shell& s) { s.OpenUrl("https://tolvane.example/download.htm"); },
         "https://tolvane.example/download.htm", "No Web Browser",
         "Tolvane could not start a web browser to show this page:\r\n\r\n"
         "https://tolvane.example/download.htm\r\n\r\n"
         "You can open it by typing the address into any web browser."},
        {[](platform::Shell& s) { s.OpenMail("help@tolvane.example", "Tolvane 2.1, Build 7"); },
         "mailto:help@tolvane.example?subject=Tolvane%202.1,%20Build%207", "No E-Mail Program",
         "Tolvane could not start an e-mail program to write to:\r\n\r\nhelp@tolvane.example\r\n\r\n"
         "You can send your message from any e-mail program to this address, with the subject "
         "\"Tolvane 2.1, Build 7\"."},
        {[](platform::Shell& s) { s.OpenMail("help@tolvane.example", ""); },
         "mailto:help@tolvane.example?subject=", "No E-Mail Program",
         "Tolvane could not start an e-mail program to write to:\r\n\r\nhelp@tolvane.example\r\n\r\n"
         "You can send your message from any e-mail program to this address."},
    };
    for (const auto& c : cases) {
        // Each case runs twice: once with the address taken, where no message may appear, and once
        // refused, where exactly one warning must appear.
        for (const bool taken : {true, false}) {
            // Cleared on each run so shown() holds only this run's messages; the OK answer is
            // queued only when a warning is expected.
            t.messages.clear();
            if (!taken) t.messages.Answer(platform::MsgAnswer::Ok);
            QStringList handed;
            // This launcher replaces the desktop launch: it records the URL and, when nothing
            // should take it, calls the refusal callback the shell passed in.
            platform::DesktopShell shell(&t.messages, [&](const QUrl& url, std::function<void()> refused) {
                handed << url.toString(QUrl::FullyEncoded);
                if (!taken) refused();
            });
            c.ask(shell);
            // Exactly one hand-off per call, even when it is refused.
            EXPECT_EQ(handed, QStringList{c.handed});
            if (taken) {
                EXPECT_TRUE(t.messages.shown().empty()) << c.title.toStdString();
                continue;
            }
            ASSERT_EQ(t.messages.shown().size(), 1u) << c.title.toStdString();
            const platform::Message& m = t.messages.shown()[0];
            EXPECT_EQ(m.title, c.title);
            EXPECT_EQ(m.text, c.text);
            EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
            EXPECT_EQ(m.buttons, platform::MsgButtons::Ok);
        }
    }
}

// The real desktop route: xdg-open reports a missing program only by its
// exit code, after it was started.
TEST(DesktopShell, XdgOpenThatFindsNoProgramIsReported) {
    TestServices t;
    QTemporaryDir bin;
    QFile script(bin.path() + "/xdg-open");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its first argument to a file beside itself and exits with 3. It starts
    // successfully, so the only sign of failure is its exit code.
    script.write("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Placed first on PATH, so the shell finds this xdg-open before any other.
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
    t.messages.Answer(platform::MsgAnswer::Ok);
    platform::DesktopShell shell(&t.messages);
    shell.OpenUrl("https://tolvane.example/");
    // The warning arrives only after the process exits, so this polls up to 500 times at 10 ms,
    // about five seconds, and processes events between checks.
    for (int i = 0; i < 500 && t.messages.shown().empty(); ++i) QTest::qWait(10);
    // PATH is restored before the assertions, because a failing ASSERT returns early.
    qputenv("PATH", path);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "No Web Browser");
    QFile asked(bin.path() + "/asked");
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    // The whole URL comes back as one line, so it reached the script as a single argument.
    EXPECT_EQ(asked.readAll().trimmed(), "https://tolvane.example/") << "handed as one argument";
}
