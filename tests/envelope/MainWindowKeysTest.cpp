/*
 * Tests the main envelope window built by the MainWindowTest fixture. They check that its Ctrl
 * shortcuts act before any focused box's own bindings, that the address frames keep their height,
 * and that the barcode follows the mailing address across swaps. They also check the question
 * asked before printing with a barcode that does not match. Prints land in the fixture's fake
 * printers, whose job list counts them, and message answers are queued in t.messages beforehand.
 */
#include "MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Under X11 the line edits bind Ctrl+U and Ctrl+E to editing; the window's
// own keys must still come first.
TEST_F(MainWindowTest, WindowKeysActFirstInEveryKindOfBox) {
    InstallPrinter("HP");
    auto w = Open();
    // Warnings are suppressed so that printing on a queue that offers only Letter paper does not
    // stop to ask.
    Child<QAction>(w.get(), "mnuSuppressWarnings")->setChecked(true);
    // A size whose printer is named, so printing asks for none.
    Child<QComboBox>(w.get(), "cboSize")->setCurrentIndex(Child<QComboBox>(w.get(), "cboSize")->findText("COM-10 on HP"));
    auto* ret = Child<QPlainTextEdit>(w.get(), "txtAddr1");
    auto* mail = Child<QPlainTextEdit>(w.get(), "txtAddr2");
    auto* barcode = Child<QLineEdit>(w.get(), "txtBarcode");
    auto* tagline = Child<QLineEdit>(w.get(), "txtTagline");
    auto* copies = Child<QLineEdit>(w.get(), "txtCopies");
    QComboBox* size = Child<QComboBox>(w.get(), "cboSize");
    QAction* forceCaps = Child<QAction>(w.get(), "mnuForceCaps");
    QAction* logo = Child<QAction>(w.get(), "mnuLogoOnOff");
    // The list covers a plain-text address, three line edits and a combo box, the kinds of box
    // that could take a key first.
    const std::vector<std::pair<const char*, QWidget*>> boxes = {
        {"address", mail}, {"tagline", tagline}, {"barcode", barcode}, {"copies", copies}, {"size", size}};
    for (const auto& [name, box] : boxes) {
        box->setFocus();
        const bool caps = forceCaps->isChecked();
        QTest::keyClick(box, Qt::Key_U, Qt::ControlModifier);
        EXPECT_NE(forceCaps->isChecked(), caps) << name << ": Ctrl+U toggles Force Uppercase";
        const bool logoOn = logo->isChecked();
        QTest::keyClick(box, Qt::Key_L, Qt::ControlModifier);
        EXPECT_NE(logo->isChecked(), logoOn) << name << ": Ctrl+L toggles the logo";

        // The boxes are refilled on every pass because the previous pass's Ctrl+E emptied them.
        // The swap must carry the return address into the empty mailing box.
        w->findChild<QPlainTextEdit*>("txtAddr1")->setPlainText("From\nAnytown, ST 12345");
        tagline->setText("Thanks");
        copies->setText("3");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(mail->toPlainText(), "From\nAnytown, ST 12345") << name << ": Ctrl+S swaps";
        box->setFocus();
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(ret->toPlainText(), "") << name << ": Ctrl+E erases";
        EXPECT_EQ(mail->toPlainText(), "") << name;
        EXPECT_EQ(tagline->text(), "") << name;
        // Erasing resets the copies box to 1 rather than leaving it empty.
        EXPECT_EQ(copies->text(), "1") << name;

        const size_t jobs = t.printers.jobs.size();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(t.printers.jobs.size(), jobs + 1) << name << ": Ctrl+P prints";
    }
}

TEST_F(MainWindowTest, AddressFramesKeepTheirHeight) {
    // With a small font the buttons beside an address, not its six lines,
    // decide the frame's height.
    const QFont font = QApplication::font();
    QFont small = font;
    small.setPointSize(6);
    QApplication::setFont(small);
    // Restoring in a destructor puts the application font back even when an ASSERT leaves the test
    // early.
    struct RestoreFont {
        QFont font;
        ~RestoreFont() { QApplication::setFont(font); }
    } restore{font};
    auto w = Open();
    QApplication::processEvents();
    auto* frame = Child<QGroupBox>(w.get(), "fraAddr2");
    const int height = frame->height();
    QWidget* preview = Child<QWidget>(w.get(), "picPreview");
    const QPoint previewAt = preview->mapTo(w.get(), QPoint(0, 0));
    auto* box = Child<QPlainTextEdit>(w.get(), "txtAddr2");
    box->setFocus();
    // One typed character is enough to show the Save button beside the address.
    QTest::keyClicks(box, "J");
    QApplication::processEvents();
    ASSERT_TRUE(Child<QPushButton>(w.get(), "cmdSave2")->isVisible());
    EXPECT_EQ(frame->height(), height) << "showing Save";
    QTest::keyClicks(box, QString(120, 'x'));
    QApplication::processEvents();
    EXPECT_EQ(frame->height(), height) << "a line longer than the box";
    EXPECT_EQ(preview->mapTo(w.get(), QPoint(0, 0)), previewAt) << "the preview stays where it was";
}

namespace {
// Types an address the way a user does, line by line.
void TypeAddress(QPlainTextEdit* box, const QStringList& lines) {
    box->setFocus();
    // Lines are joined with real Return key presses so that the box's own key handling runs as it
    // would for a user.
    for (int n = 0; n < lines.size(); ++n) {
        if (n > 0) QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines[n]);
    }
}
} // namespace

// The first swap moves the focus into the barcode box; the second finds it
// there. Either way the barcode is the mailing address's.
TEST_F(MainWindowTest, TheBarcodeFollowsTheMailingAddressAfterEverySwap) {
    auto w = Open();
    auto* ret = Child<QPlainTextEdit>(w.get(), "txtAddr1");
    auto* mail = Child<QPlainTextEdit>(w.get(), "txtAddr2");
    auto* barcode = Child<QLineEdit>(w.get(), "txtBarcode");
    TypeAddress(ret, {"Ann Sender", "Anytown, ST 11111"});
    TypeAddress(mail, {"Bob Receiver", "Othertown, ST 22222"});
    // Odd swap counts put the sender's ZIP (11111) in the mailing box, and even counts bring back
    // 22222.
    for (const auto& [swaps, mailZip] : std::vector<std::pair<int, QString>>{{1, "11111"}, {2, "22222"}, {3, "11111"}}) {
        // The key goes to whichever widget has the focus, because the first swap moves the focus
        // into the barcode box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(mail->toPlainText().endsWith(mailZip)) << swaps << " swaps";
        EXPECT_EQ(barcode->text(), mailZip) << swaps << " swaps";
        EXPECT_FALSE(barcode->font().bold()) << swaps << " swaps: not marked as mismatching";
    }
}

TEST_F(MainWindowTest, PrintingWithoutTheBarcodeAsksFirst) {
    InstallPrinter("HP");
    const QString question = "The barcode 99999 does not match the ZIP Code of the mailing address (22222), so "
                             "this envelope would print without a barcode.\r\n\r\nPrint it with the barcode of "
                             "the mailing address (22222)?";
    struct Case {
        platform::MsgAnswer answer;
        bool printed;
        QString barcodeAfter;
    };
    // Cancel prints nothing and keeps 99999. No prints with the typed barcode. Yes replaces it
    // with the mailing ZIP and prints.
    for (const Case& c : {Case{platform::MsgAnswer::Cancel, false, "99999"},
                          Case{platform::MsgAnswer::No, true, "99999"},
                          Case{platform::MsgAnswer::Yes, true, "22222"}}) {
        // Each case starts a fresh window so that no earlier answer or barcode carries over.
        auto w = Open();
        Child<QAction>(w.get(), "mnuSuppressWarnings")->setChecked(true); // the paper is not the point here
        Child<QComboBox>(w.get(), "cboSize")
            ->setCurrentIndex(Child<QComboBox>(w.get(), "cboSize")->findText("COM-10 on HP"));
        TypeAddress(Child<QPlainTextEdit>(w.get(), "txtAddr2"), {"Bob Receiver", "Othertown, ST 22222"});
        auto* barcode = Child<QLineEdit>(w.get(), "txtBarcode");
        barcode->setFocus();
        // Selecting all before typing replaces the barcode that the address filled in.
        barcode->selectAll();
        QTest::keyClicks(barcode, "99999");
        const size_t jobs = t.printers.jobs.size();
        t.messages.clear();
        t.messages.Answer(c.answer);
        QTest::keyClick(barcode, Qt::Key_P, Qt::ControlModifier);
        ASSERT_FALSE(t.messages.shown().empty());
        EXPECT_EQ(t.messages.shown()[0].title, "Barcode Does Not Match");
        EXPECT_EQ(t.messages.shown()[0].text, question);
        EXPECT_EQ(t.messages.shown()[0].buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(t.printers.jobs.size(), jobs + (c.printed ? 1 : 0)) << int(c.answer);
        EXPECT_EQ(barcode->text(), c.barcodeAfter) << int(c.answer);
    }
    // A barcode box the user never reached prints the address's barcode
    // without a question.
    auto w = Open();
    Child<QAction>(w.get(), "mnuSuppressWarnings")->setChecked(true);
    Child<QComboBox>(w.get(), "cboSize")->setCurrentIndex(Child<QComboBox>(w.get(), "cboSize")->findText("COM-10 on HP"));
    // A ZIP+4 is taken whole, so the barcode becomes 22222-1234 with no question asked.
    TypeAddress(Child<QPlainTextEdit>(w.get(), "txtAddr2"), {"Bob Receiver", "Othertown, ST 22222-1234"});
    t.messages.clear();
    const size_t jobs = t.printers.jobs.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(t.messages.shown().empty());
    EXPECT_EQ(t.printers.jobs.size(), jobs + 1);
    EXPECT_EQ(Child<QLineEdit>(w.get(), "txtBarcode")->text(), "22222-1234");
}
