/*
 * Tests for the frmFonts dialog, which edits a FontSpec in place for one of three font sets. It
 * offers a colour list of twelve names plus Custom, red, green and blue boxes enabled only for
 * Custom, a size box clamped as it changes, style checkboxes, a reset to the set's default, and a
 * sorted family list. Accepting writes the choices back and rejecting leaves the FontSpec as it
 * was. The last test opens the dialog from the main window and works on it through a zero-delay
 * timer.
 */
#include "MainWindowFixture.h"
#include "envelope/FontChoices.h"
#include "envelope/screens/frmFonts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A fixture with its own services and no main window, for building the dialog directly.
class FontsTest : public ::testing::Test {
protected:
    template <class T> T* Child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QStringList Rgb(QWidget& w) {
        return {Child<QLineEdit>(w, "txtRed")->text(), Child<QLineEdit>(w, "txtGreen")->text(),
                Child<QLineEdit>(w, "txtBlue")->text()};
    }
    // Selecting all first makes the keys replace the text, and each key passes through the box's
    // clamping separately.
    void Type(QLineEdit* box, const QString& keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, keys);
    }
    TestServices t;
};

} // namespace

TEST_F(FontsTest, OpensWithTheFontsColourSizeAndStyles) {
    FontSpec font = DefaultFont(2);
    font.color = 665717;
    font.bold = true;
    frmFonts dialog(2, font, t.services);
    EXPECT_EQ(dialog.windowTitle(), "Font Selection");
    auto* colors = Child<QComboBox>(dialog, "cboColor");
    // Twelve named colours plus Custom at index 12. Brown is a named colour, so its red, green and
    // blue boxes are filled but disabled.
    ASSERT_EQ(colors->count(), 13);
    EXPECT_EQ(colors->itemText(12), "Custom");
    EXPECT_EQ(colors->currentText(), "Brown");
    EXPECT_EQ(Rgb(dialog), (QStringList{"117", "40", "10"}));
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtRed")->isEnabled()) << "a named colour";
    EXPECT_FALSE(Child<QLabel>(dialog, "lblRGB")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtSize")->text(), "14");
    EXPECT_TRUE(Child<QCheckBox>(dialog, "chkBold")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "chkItalic")->isChecked());
    EXPECT_EQ(Child<QPushButton>(dialog, "cmdDefault")->toolTip(), "Default Font = Arial 14pt normal");
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtBlue")->toolTip(),
              "Specify amount of Blue (0-255)\r\n\r\nPress + or - to change amounts");
    // Arial is not installed here: the face drawn in its place is the one chosen.
    auto* fonts = Child<QListWidget>(dialog, "lstFonts");
    ASSERT_NE(fonts->currentItem(), nullptr);
    // The expected entry is whatever family Qt resolves for Arial on this machine.
    EXPECT_EQ(fonts->currentItem()->text(), QFontInfo(QFont("Arial")).family());
    EXPECT_EQ(Child<QLabel>(dialog, "lblFont")->text(), fonts->currentItem()->text() + " 14pt  (TrueType)");
    fonts->setFocus();
    QTest::keyClicks(fonts, "dejavu s");
    EXPECT_TRUE(fonts->currentItem()->text().startsWith("DejaVu S")) << "typing finds a face";
    for (int i = 1; i < fonts->count(); ++i)
        EXPECT_LE(fonts->item(i - 1)->text().compare(fonts->item(i)->text(), Qt::CaseInsensitive), 0)
            << "the list is sorted";
}

TEST_F(FontsTest, UnmatchedColourIsCustomAndItsBoxesBuildIt) {
    FontSpec font = DefaultFont(1);
    font.color = ColorFromRgb(86, 52, 18);
    frmFonts dialog(1, font, t.services);
    auto* colors = Child<QComboBox>(dialog, "cboColor");
    EXPECT_EQ(colors->currentText(), "Custom");
    EXPECT_EQ(Rgb(dialog), (QStringList{"86", "52", "18"}));
    auto* red = Child<QLineEdit>(dialog, "txtRed");
    EXPECT_TRUE(red->isEnabled());
    // Typing 3, 30 and then 300 clamps to 255. Three backspaces empty the box, which then shows 0.
    Type(red, "300");
    EXPECT_EQ(red->text(), "255");
    QTest::keyClick(red, Qt::Key_Backspace);
    QTest::keyClick(red, Qt::Key_Backspace);
    QTest::keyClick(red, Qt::Key_Backspace);
    EXPECT_EQ(red->text(), "0");
    QTest::keyClicks(red, "x");
    EXPECT_EQ(red->text(), "0") << "letters are refused";
    // Plus and minus step the amount by one: 0 goes to 3 and then back to 2, and accepting builds
    // the colour from the three boxes.
    QTest::keyClicks(red, "+++");
    EXPECT_EQ(red->text(), "3");
    QTest::keyClicks(red, "-");
    EXPECT_EQ(red->text(), "2");
    dialog.accept();
    EXPECT_EQ(font.color, ColorFromRgb(2, 52, 18));
}

TEST_F(FontsTest, SizeBoxKeepsToItsRange) {
    FontSpec font = DefaultFont(1);
    frmFonts dialog(1, font, t.services);
    auto* size = Child<QLineEdit>(dialog, "txtSize");
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"0", "1"}, {"-5", "1"}, {"abc", "1"}, {"500", "120"}, {"12.7", "12"}, {"36", "36"}};
    for (const auto& c : cases) {
        // setText runs the same clamping as typing, so pasted text is normalised at once.
        size->setText(c.typed); // as pasted
        EXPECT_EQ(size->text(), c.shown) << c.typed;
    }
    // Each keystroke is a change of its own: "-" alone is already "1".
    Type(size, "-5");
    EXPECT_EQ(size->text(), "15");
    Type(size, "36");
    dialog.accept();
    EXPECT_EQ(font.size, 36);
}

TEST_F(FontsTest, ResetGivesTheDefaultOfTheFontSetAndCancelKeepsTheFont) {
    // The fields read as name, size, bold, italic, underline and colour, which the set-3 default
    // of 12pt italic black bears out in the checks after the reset.
    FontSpec font{"DejaVu Serif", 30, true, false, true, 255};
    {
        frmFonts dialog(3, font, t.services);
        Child<QPushButton>(dialog, "cmdDefault")->click();
        EXPECT_EQ(Child<QLineEdit>(dialog, "txtSize")->text(), "12");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "chkItalic")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "chkBold")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "chkUnderline")->isChecked());
        EXPECT_EQ(Child<QComboBox>(dialog, "cboColor")->currentText(), "Black");
        dialog.reject();
    }
    EXPECT_EQ(font, (FontSpec{"DejaVu Serif", 30, true, false, true, 255})) << "Cancel changes nothing";
    frmFonts dialog(3, font, t.services);
    Child<QPushButton>(dialog, "cmdDefault")->click();
    dialog.accept();
    EXPECT_EQ(font, (FontSpec{QFontInfo(QFont("Arial")).family(), 12, false, true, false, 0}));
}

TEST_F(FontsTest, EachFamilyIsListedOnceByItsNameAndTheArrowsSitByTheSizeBox) {
    FontSpec font = DefaultFont(1);
    font.size = 14;
    frmFonts dialog(1, font, t.services);
    // The dialog is shown so that item rectangles and the size box's geometry are laid out.
    dialog.show();
    auto* fonts = Child<QListWidget>(dialog, "lstFonts");
    QStringList texts;
    for (int i = 0; i < fonts->count(); ++i) texts << fonts->item(i)->text();
    // This machine has C059 and D050000L from two foundries each.
    for (const char* family : {"C059", "D050000L"}) EXPECT_EQ(texts.count(family), 1) << family;
    for (const QString& text : texts) EXPECT_FALSE(text.contains('[')) << text.toStdString();
    const auto found = fonts->findItems("C059", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    fonts->scrollToItem(found.front());
    QTest::mouseClick(fonts->viewport(), Qt::LeftButton, {}, fonts->visualItemRect(found.front()).center());
    EXPECT_EQ(Child<QLabel>(dialog, "lblFont")->text(), "C059 14pt  (TrueType)");

    const QRect box = Child<QLineEdit>(dialog, "txtSize")->geometry();
    const QRect arrows = Child<QWidget>(dialog, "vsbSize")->geometry();
    // The arrows must start right of the size box and no more than 12 pixels away.
    EXPECT_GE(arrows.left(), box.right());
    EXPECT_LE(arrows.left() - box.right(), 12) << "the arrows next to their box";
    dialog.accept();
    EXPECT_EQ(font.name, "C059");
}

TEST_F(FontsTest, PlusAndMinusStepTheColourList) {
    FontSpec font = DefaultFont(1);
    frmFonts dialog(1, font, t.services);
    auto* colors = Child<QComboBox>(dialog, "cboColor");
    // Both + and = step forward, so Black goes through Blue to Brown. Three minuses from Brown
    // stop at Black.
    QTest::keyClicks(colors, "+=");
    EXPECT_EQ(colors->currentText(), "Brown");
    QTest::keyClicks(colors, "---");
    EXPECT_EQ(colors->currentText(), "Black") << "no wrapping";
}

TEST_F(MainWindowTest, FontButtonsOpenTheirFontSetAndResetRestoresAll) {
    auto w = Open();
    QString tip;
    // The button's click blocks while the dialog runs modally, so the timer acts on it from inside
    // that loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        tip = modal->findChild<QPushButton*>("cmdDefault")->toolTip();
        auto* size = modal->findChild<QLineEdit*>("txtSize");
        size->selectAll();
        QTest::keyClicks(size, "20");
        modal->findChild<QPushButton*>("cmdOK")->click();
    });
    Child<QPushButton>(w.get(), "cmdFont2")->click();
    EXPECT_EQ(tip, "Default Font = Arial 14pt normal");
    // Font set 2 is index 1, and the preview's style receives the new size as well.
    EXPECT_EQ(w->composer().Fonts()[1].size, 20);
    EXPECT_EQ(w->composer().Style().fonts[1].size, 20) << "the preview draws with it";
    Child<QAction>(w.get(), "mnuFontReset")->trigger();
    EXPECT_EQ(w->composer().Fonts(), DefaultFonts());
}
