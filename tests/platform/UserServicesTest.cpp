#include "platform/QtUserServices.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QWidget* HelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpViewer" && w->isVisible()) return w;
    return nullptr;
}

// The user clicks the help window and presses Esc. The key takes the window
// system's path, which drops it for a window that a modal window blocks.
bool EscClosesHelp() {
    QWidget* help = HelpWindow();
    if (!help) return false;
    help->activateWindow(); // as a click on it would
    QApplication::processEvents();
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    return !help->isVisible();
}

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
        viewer.ShowTopic(15);
        ASSERT_NE(HelpWindow(), nullptr);
        EXPECT_EQ(qobject_cast<QTextBrowser*>(HelpWindow())->source(), QUrl("qrc:/help/15.html"));
        EXPECT_TRUE(EscClosesHelp()) << "help asked for from a modal dialog";

        viewer.ShowTopic(300);
        ModalDialog message(&dialog);
        EXPECT_TRUE(EscClosesHelp()) << "a second modal window opened after the help";

        viewer.ShowTopic(200);
        message.hide();
        EXPECT_TRUE(EscClosesHelp()) << "help asked for from the second, which then closed";
        viewer.ShowTopic(10);
    }
    EXPECT_TRUE(EscClosesHelp()) << "help outlives the dialog it was asked for from";
}
