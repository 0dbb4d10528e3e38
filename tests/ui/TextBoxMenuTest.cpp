/*
 * Tests the text box popup menu. The fixture puts a line edit, a plain text edit and a default OK
 * button on one window, attaches clsTBMenu to both boxes, and fetches the window's single
 * modTBMenu. Each test calls ShowTextBoxMenu on a box to set the item states, then reads or
 * triggers items by index. The items are 0 Undo, 2 Cut, 3 Copy, 4 Paste, 5 Delete, 7 Select All, 9
 * to 11 the case changes and 12 the copy-only Copy, with separators at 1, 6 and 8. TearDown hides
 * the menu so a popup does not outlast its test.
 */
#include "ui/TextBoxMenu.h"
#include "support/TestServices.h"
#include "ui/ToolTips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class TextBoxMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout = new QVBoxLayout(&screen);
        line = new QLineEdit(&screen);
        plain = new QPlainTextEdit(&screen);
        ok = new QPushButton("OK", &screen);
        ok->setObjectName("cmdOK");
        ok->setDefault(true);
        layout->addWidget(line);
        layout->addWidget(plain);
        layout->addWidget(ok);
        lineMenu = clsTBMenu::Attach(line);
        clsTBMenu::Attach(plain);
        screen.show();
        // The window is made active so that the focus changes and key clicks in the tests reach
        // the boxes.
        QApplication::setActiveWindow(&screen);
        menu = modTBMenu::For(&screen);
    }
    void TearDown() override { menu->Menu()->hide(); }
    QAction* Item(int i) { return menu->Item(i); }

    TestServices t;
    QWidget screen;
    QVBoxLayout* layout;
    QLineEdit* line;
    QPlainTextEdit* plain;
    QPushButton* ok;
    clsTBMenu* lineMenu;
    modTBMenu* menu;
};

} // namespace

TEST_F(TextBoxMenuTest, MenuItemsAndCaptions) {
    EXPECT_EQ(menu->Menu()->objectName(), "mnuTextBox");
    EXPECT_EQ(menu->Menu()->title(), "Popup TextBox Menu");
    const QStringList captions = {"&Undo\tCtrl+Z",
                                  "",
                                  "Cu&t\tCtrl+X",
                                  "&Copy\tCtrl+C",
                                  "&Paste\tCtrl+V",
                                  "&Delete\tDel",
                                  "",
                                  "Select &All\tCtrl+A",
                                  "",
                                  "Make All &Upper Case",
                                  "Make All P&roper Case",
                                  "Make All &Lower Case",
                                  "&Copy\tCtrl+C"};
    for (int i = 0; i < modTBMenu::kItems; ++i) EXPECT_EQ(Item(i)->text(), captions[i]) << i;
    EXPECT_EQ(modTBMenu::For(line), menu) << "one menu per screen";
}

TEST_F(TextBoxMenuTest, StatesFollowTheBox) {
    QApplication::clipboard()->clear();
    line->setText("Acme");
    line->setReadOnly(true);
    line->selectAll();
    menu->ShowTextBoxMenu(line, false, false, false);
    EXPECT_TRUE(Item(3)->isEnabled()) << "copy";
    EXPECT_TRUE(Item(7)->isEnabled()) << "select all";
    // In a read-only box, only Copy and Select All stay enabled; item 12 stays hidden because
    // CopyOnly is not set.
    for (int i : {2, 4, 5, 9, 10, 11}) EXPECT_FALSE(Item(i)->isEnabled()) << "locked box: item " << i;
    EXPECT_FALSE(Item(12)->isVisible());

    line->setReadOnly(false);
    line->setText("");
    QApplication::clipboard()->setText("pasted");
    // With the third argument true, as here, the case items and the separator before them are
    // hidden.
    menu->ShowTextBoxMenu(line, false, true, false);
    EXPECT_TRUE(Item(4)->isEnabled()) << "paste with text on the clipboard";
    for (int i : {2, 3, 5, 7}) EXPECT_FALSE(Item(i)->isEnabled()) << "empty box: item " << i;
    for (int i : {8, 9, 10, 11}) EXPECT_FALSE(Item(i)->isVisible()) << "no case changes: item " << i;

    QApplication::clipboard()->clear();
    menu->ShowTextBoxMenu(line, false, false, false);
    // Paste is judged from the clipboard each time the menu is shown, so clearing the clipboard
    // disables it.
    EXPECT_FALSE(Item(4)->isEnabled()) << "empty clipboard";
    EXPECT_TRUE(Item(9)->isVisible());
}

TEST_F(TextBoxMenuTest, CopyOnlyCopiesTheWholeText) {
    line->setText("Read me all");
    line->setCursorPosition(3);
    lineMenu->CopyOnly = true;
    // CopyOnly hides items 0 to 11 and shows only item 12, which copies the whole text even with
    // the caret at 3 and nothing selected.
    menu->ShowTextBoxMenu(line, false, false, true);
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(Item(i)->isVisible()) << i;
    EXPECT_TRUE(Item(12)->isVisible());
    line->setFocus();
    Item(12)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Read me all");
}

TEST_F(TextBoxMenuTest, ProperCaseIsOneUndoableEditKeepingTheCaret) {
    // Both kinds of box go through the same checks.
    for (QWidget* box : {static_cast<QWidget*>(line), static_cast<QWidget*>(plain)}) {
        if (box == line)
            line->setText("JOHN MCDONALD III");
        else
            plain->setPlainText("JOHN MCDONALD III\nPO BOX 5");
        box->setFocus();
        if (box == line)
            line->setCursorPosition(6);
        else {
            QTextCursor c = plain->textCursor();
            c.setPosition(6);
            plain->setTextCursor(c);
        }
        menu->ShowTextBoxMenu(box, false, false, false);
        Item(10)->trigger();
        const QString after = box == line ? line->text() : plain->toPlainText();
        // Proper case turns MCDONALD into McDonald and BOX into Box, and leaves the numeral III
        // and PO in capitals.
        EXPECT_EQ(after, box == line ? "John McDonald III" : "John McDonald III\nPO Box 5");
        EXPECT_EQ(box == line ? line->cursorPosition() : plain->textCursor().position(), 6);
        menu->ShowTextBoxMenu(box, false, false, false);
        // A single Undo restores the original text, which shows the case change was made as one
        // edit.
        EXPECT_TRUE(Item(0)->isEnabled());
        Item(0)->trigger();
        EXPECT_EQ(box == line ? line->text() : plain->toPlainText(),
                  box == line ? "JOHN MCDONALD III" : "JOHN MCDONALD III\nPO BOX 5")
            << "one undo restores the text";
    }
}

TEST_F(TextBoxMenuTest, CtrlASelectsAllWithTheCaretAtTheStart) {
    line->setText("12345-6789");
    line->setFocus();
    line->setCursorPosition(4);
    // Ctrl+A selects everything with the caret left at 0 rather than at the end.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(line->selectedText(), "12345-6789");
    EXPECT_EQ(line->cursorPosition(), 0);
    plain->setPlainText("a\nb");
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_A, Qt::ControlModifier);
    // QTextCursor reports a line break in a selection as U+2029.
    EXPECT_EQ(plain->textCursor().selectedText(), QString("a") + QChar(0x2029) + "b");
    EXPECT_EQ(plain->textCursor().position(), 0);
}

TEST_F(TextBoxMenuTest, ShiftF10OpensAtTheCentreOfTheBox) {
    line->setText("x");
    line->setFocus();
    QTest::keyClick(line, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu->Menu()->isVisible());
    const QPoint centre = line->mapToGlobal(QPoint(line->width() / 2, line->height() / 2));
    // A distance of two pixels is allowed for rounding in the popup position.
    EXPECT_LE((menu->Menu()->pos() - centre).manhattanLength(), 2);
}

TEST_F(TextBoxMenuTest, DeleteIsUndoable) {
    line->setText("Acme Widgets");
    line->setFocus();
    // The selection starts at index 4 and runs 8 characters, which is " Widgets", so Delete leaves
    // "Acme".
    line->setSelection(4, 8);
    menu->ShowTextBoxMenu(line, false, false, false);
    Item(5)->trigger();
    EXPECT_EQ(line->text(), "Acme");
    menu->ShowTextBoxMenu(line, false, false, false);
    Item(0)->trigger();
    EXPECT_EQ(line->text(), "Acme Widgets");
}

TEST_F(TextBoxMenuTest, SearchBoxesTakeEnterFromTheDefaultButton) {
    lineMenu->IgnoreDefaultButton = true;
    // Focus goes to the plain box first so that moving to the line edit is a real focus change;
    // the line edit then takes the default from OK, and leaving it gives the default back.
    plain->setFocus();
    line->setFocus();
    EXPECT_FALSE(ok->isDefault());
    plain->setFocus();
    EXPECT_TRUE(ok->isDefault());
}

TEST(ToolTips, LinesKeptAndLongLinesWrapped) {
    EXPECT_EQ(MultiLineToolTip("Client 1\nClient <2>"),
              "<p style='white-space:pre'>Client 1<br>Client &lt;2&gt;</p>");
    // The text is 1000 characters long, enough to make the tip wrap in a table 400 wide instead of
    // keeping its lines as they are.
    const QString tip = MultiLineToolTip(QString("word ").repeated(200));
    EXPECT_TRUE(tip.startsWith("<table width=400>")) << tip.left(40).toStdString();
}
