/*
 * Drives the envelope composer's main window through its widgets and keys, and checks the helpers
 * it relies on: display-name proposal, the copies counter and the address length limit. The
 * ComposerTest fixture opens a window and looks up the address, barcode, tagline and copies boxes
 * by object name. It replaces the window's seams with lambdas, so clicking a select or save button
 * returns prepared entries without any dialog. Message boxes, file dialogs, beeps and settings go
 * through the harness `t`, which records what was shown and answers in advance. Tests check both
 * what the widgets show and what the window's Job() holds.
 */
#include "MainWindowFixture.h"
#include "database/Database.h"
#include "envelope/ComposerText.h"
#include "envelope/screens/EnvelopePreview.h"
#include "support/ModalScreen.h"

#include <QFile>
#include <QTemporaryDir>

#include <QAction>
#include <QListWidget>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

using platform::MsgAnswer;

namespace {

// A three-line mailing address whose last line ends in the ZIP 12345; the barcode tests compare
// the barcode box against it.
const QString kMail = "Jane Doe\n2 Oak Ave\nSpringfield, IL 12345";

// Each test gets a freshly opened window plus the entries a database pick would return.
class ComposerTest : public MainWindowTest {
protected:
    // The boxes are found by object name, so renaming a widget in the window breaks every test
    // here.
    void SetUp() override {
        MainWindowTest::SetUp();
        w = Open();
        ret = Child<QPlainTextEdit>(w.get(), "txtAddr1");
        mail = Child<QPlainTextEdit>(w.get(), "txtAddr2");
        barcode = Child<QLineEdit>(w.get(), "txtBarcode");
        tagline = Child<QLineEdit>(w.get(), "txtTagline");
        copies = Child<QLineEdit>(w.get(), "txtCopies");
        // Client i gets display name "Client i", a CRLF address with two trailing spaces, barcode
        // 1234i and tagline "Tag i". Picking client 2 fills the mail box with "Client 2\n2 Main
        // St\nAnytown, ST 12342": line breaks become LF and the trailing spaces go.
        for (int i = 1; i <= 3; ++i)
            entries.push_back(
                AddressRecord::FromFields(QString("Client %1").arg(i),
                                          QString("Client %1\r\n%1 Main St\r\nAnytown, ST 1234%1  ").arg(i),
                                          QString("1234%1").arg(i), QString("Tag %1").arg(i), "*"));
    }
    // Sides here are 1 for return and 2 for mailing, while IsLocked counts 0 for return and 1 for
    // mailing.
    bool SaveVisible(int side) {
        return Child<QPushButton>(w.get(), side == 1 ? "cmdSave1" : "cmdSave2")->isVisible();
    }
    // The database screen's choice of entries by number.
    std::vector<AddressRecord> Entries(const std::vector<int>& numbers) const {
        std::vector<AddressRecord> chosen;
        // Numbers index the entries list, where 0 is the blank-lines entry, so 1 to 3 are the
        // clients; order and repeats are kept as given.
        for (int n : numbers) chosen.push_back(entries[size_t(n)]);
        return chosen;
    }
    void PickForMail(std::vector<int> numbers) {
        // The chosen records are captured by value so they outlive this call; both arguments the
        // window passes are ignored.
        w->seams.selectAddresses = [chosen = Entries(numbers)](const QString&, int) { return chosen; };
        Child<QPushButton>(w.get(), "cmdSelAddr2")->click();
    }
    void PickForReturn(std::vector<int> numbers) {
        w->seams.selectAddresses = [chosen = Entries(numbers)](const QString&, int) { return chosen; };
        Child<QPushButton>(w.get(), "cmdSelAddr1")->click();
    }
    // Focusing the return box first makes the copies box receive a fresh focus-in before the keys
    // are typed.
    void TypeCopies(const QString& keys) {
        ret->setFocus();
        copies->setFocus();
        QTest::keyClicks(copies, keys);
    }

    // The blank-lines entry and three clients, as the database screen offers them.
    std::vector<AddressRecord> entries{AddressRecord::BlankLines()};
    // Owns the window; the widget pointers below are its children and are valid only while it
    // lives.
    std::unique_ptr<frmMain> w;
    QPlainTextEdit *ret = nullptr, *mail = nullptr;
    QLineEdit *barcode = nullptr, *tagline = nullptr, *copies = nullptr;
};

} // namespace

// Only the first line is used. A person's name becomes "Last, First Middle", and a suffix such as
// "Jr." or "III" stays with the surname. Company names and names joined by "&" keep their word
// order and only have their case fixed. A single word is just recased, and an empty first line
// yields an empty name.
TEST(ProposeDisplayName, FromTheFirstLine) {
    const struct {
        const char* address;
        const char* name;
    } cases[] = {
        {"JOHN SMITH\r\n1 Main St", "Smith, John"},
        {"JOHN Q SMITH JR.", "Smith Jr., John Q"},
        {"MARY ANN O'BRIEN", "O'Brien, Mary Ann"},
        {"ACME WIDGETS INC.", "Acme Widgets Inc."},
        {"SMITH & JONES, L.L.C.", "Smith & Jones, L.L.C."},
        {"MADONNA", "Madonna"},
        {"HENRY FORD III", "Ford III, Henry"},
        {"\r\nJohn Smith", ""},
    };
    // The address is printed on failure so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(ProposeDisplayName(c.address), c.name) << c.address;
}

// Digits are typed one by one and the beeps are counted. A lone "0" becomes 1 with a beep. "157"
// restarts at the third digit and gives 7, and "1570" then appends 0 to give 70. "00" beeps once
// for the first zero, and the second zero appends to the 1, giving 10.
TEST(CopiesCounter, TypingRules) {
    const struct {
        const char* digits;
        int value;
        int beeps;
    } cases[] = {{"0", 1, 1}, {"15", 15, 0}, {"157", 7, 0}, {"1570", 70, 0}, {"5", 5, 0}, {"00", 10, 1}};
    for (const auto& c : cases) {
        CopiesCounter copies;
        int beeps = 0;
        // Subtracting '0' turns the character into its digit; TypeDigit's result adds 1 per beep.
        for (const char* d = c.digits; *d; ++d) beeps += copies.TypeDigit(*d - '0');
        EXPECT_EQ(copies.Value(), c.value) << c.digits;
        EXPECT_EQ(beeps, c.beeps) << c.digits;
    }
    // Step clamps to 1..99 and returns true when it had to clamp. 95+10 becomes 99 (true), 99-10
    // becomes 89 (false), and 1-1 stays 1 (true).
    CopiesCounter copies;
    copies.Set(95);
    EXPECT_TRUE(copies.Step(10));
    EXPECT_EQ(copies.Value(), 99);
    EXPECT_FALSE(copies.Step(-10));
    EXPECT_EQ(copies.Value(), 89);
    copies.Set(1);
    EXPECT_TRUE(copies.Step(-1));
    EXPECT_EQ(copies.Value(), 1);
}

// The limit is 200 where a line break counts as two. 198 letters plus "\n" already count 200, so
// "bc" is dropped. 199 letters plus "\n" would count 201, so the break and "b" both go.
TEST(LimitAddressText, CountsLineBreaksAsTwo) {
    EXPECT_EQ(LimitAddressText(QString(200, 'a')), QString(200, 'a'));
    EXPECT_EQ(LimitAddressText(QString(201, 'a')), QString(200, 'a'));
    EXPECT_EQ(LimitAddressText(QString(198, 'a') + "\nbc"), QString(198, 'a') + "\n");
    EXPECT_EQ(LimitAddressText(QString(199, 'a') + "\nb"), QString(199, 'a'));
}

// Typing into the return box shows its Save button. Filling the mailing side from the database
// hides its Save button, copies the entry's tagline and barcode, shows the display name as tooltip
// and focuses the mail box.
TEST_F(ComposerTest, TypedAddressShowsSaveFilledDoesNot) {
    QTest::keyClicks(ret, "Acme Tax");
    EXPECT_TRUE(SaveVisible(1));
    PickForMail({2});
    EXPECT_FALSE(SaveVisible(2));
    EXPECT_EQ(mail->toPlainText(), "Client 2\n2 Main St\nAnytown, ST 12342");
    EXPECT_EQ(tagline->text(), "Tag 2");
    EXPECT_EQ(barcode->text(), "12342");
    EXPECT_EQ(mail->toolTip(), "Client 2");
    EXPECT_TRUE(mail->hasFocus());
}

// Barcode "12345-6789" against an address ending in 12345 is marked bold and red after a mailing
// edit, and Job() records the mismatch.
TEST_F(ComposerTest, BarcodeMismatchAndRefillOnFocus) {
    mail->setPlainText(kMail);
    barcode->setText("12345-6789");
    QTest::keyClicks(mail, " "); // an edit of the mailing address checks the barcode
    EXPECT_TRUE(barcode->font().bold());
    EXPECT_EQ(barcode->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(w->Job().BarcodeMismatch);
    barcode->setText("99999"); // editing the barcode clears the marking, whatever it holds
    EXPECT_FALSE(barcode->font().bold());
    EXPECT_FALSE(w->Job().BarcodeMismatch);
    QTest::keyClicks(mail, " ");
    EXPECT_TRUE(barcode->font().bold());
    // Tab focus replaces the marked barcode with the ZIP from the address and clears the marking.
    barcode->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(barcode->text(), "12345");
    EXPECT_FALSE(barcode->font().bold());
    // The wait lets queued events run before the selection is read.
    QTest::qWait(1);
    EXPECT_EQ(barcode->selectedText(), "12345") << "focus by keyboard selects the whole text";
    ret->setFocus();
    // An empty barcode is refilled from the address on mouse focus as well, but the text is left
    // unselected.
    barcode->clear();
    barcode->setFocus(Qt::MouseFocusReason);
    QTest::qWait(1);
    EXPECT_EQ(barcode->text(), "12345");
    EXPECT_EQ(barcode->selectedText(), "") << "focus by mouse does not select";
}

// A non-blank tagline makes a multi-pick on the mailing side ask whether to clear it; Yes clears
// it. The box then locks read-only with a summary, its tooltip lists the display names in pick
// order, and the barcode and its label are disabled and emptied.
TEST_F(ComposerTest, ThreeMailingAddressesLockTheBox) {
    tagline->setText("  Season's greetings ");
    // The answer is queued before the click because the question is shown during the pick.
    t.messages.Answer(MsgAnswer::Yes);
    PickForMail({1, 2, 3});
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const auto& q = t.messages.shown()[0];
    EXPECT_EQ(q.title, "Multiple Addresses Selected");
    EXPECT_EQ(q.text,
              "Do you want to clear the override Envelope Tagline field?\r\n\r\n"
              "YES: A blank Envelope Tagline field allows each mailing address to use its own pre-defined "
              "tagline (if any).\r\n\r\n"
              "NO: The text entered in the Envelope Tagline field will override the pre-defined tagline "
              "specified for each mailing address.");
    EXPECT_EQ(q.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(q.icon, platform::MsgIcon::Question);
    EXPECT_EQ(tagline->text(), "");
    EXPECT_TRUE(w->IsLocked(1));
    EXPECT_TRUE(mail->isReadOnly());
    EXPECT_EQ(mail->toPlainText(),
              "3 Address Entries Selected.\n\nClick 'Print' to print an envelope for each.\n"
              "Press a key here to clear multi-selections.");
    EXPECT_EQ(mail->toolTip(), "Client 1\nClient 2\nClient 3");
    EXPECT_FALSE(barcode->isEnabled());
    EXPECT_EQ(barcode->text(), "");
    EXPECT_FALSE(Child<QLabel>(w.get(), "lblBarcode")->isEnabled());
    EXPECT_FALSE(SaveVisible(2));
    ASSERT_EQ(w->Job().MailList.size(), 3u);
    EXPECT_EQ(w->Job().MailList[2].DisplayName(), "Client 3");

    // A lone Shift keeps the lock. A printable key unlocks the box, empties it and the mail list,
    // and re-enables the barcode.
    QTest::keyClick(mail, Qt::Key_Shift);
    EXPECT_TRUE(w->IsLocked(1)) << "Shift alone keeps the selection";
    QTest::keyClick(mail, Qt::Key_X);
    EXPECT_FALSE(w->IsLocked(1));
    EXPECT_EQ(mail->toPlainText(), "");
    EXPECT_TRUE(barcode->isEnabled());
    EXPECT_TRUE(w->Job().MailList.empty());
}

// No keeps the override tagline.
TEST_F(ComposerTest, TaglineKeptWhenTheUserSaysNo) {
    tagline->setText("Override");
    t.messages.Answer(MsgAnswer::No);
    PickForMail({1, 2});
    EXPECT_EQ(tagline->text(), "Override");
    // A second answer is queued for the question the second pick asks.
    t.messages.Answer(MsgAnswer::No);
    PickForMail({1, 3}); // picking again leaves the state first, then asks again
    EXPECT_EQ(t.messages.shown().size(), 2u);
    EXPECT_EQ(tagline->text(), "Override");
}

// A return-side multi-pick asks no tagline question and leaves the barcode alone.
TEST_F(ComposerTest, NoTaglineNoQuestionAndDoubleClickClears) {
    PickForReturn({1, 2});
    EXPECT_TRUE(t.messages.shown().empty()) << "the question is for the mailing side only";
    EXPECT_TRUE(barcode->isEnabled()) << "the return side leaves the barcode alone";
    // The double click goes to the viewport, which is the part of a QPlainTextEdit that receives
    // mouse events.
    QTest::mouseDClick(ret->viewport(), Qt::LeftButton);
    EXPECT_FALSE(w->IsLocked(0));
    EXPECT_EQ(ret->toPlainText(), "");
}

// Ctrl+S swaps the texts when neither side is locked. Tooltips and Save buttons move with the
// texts, and focus lands on the barcode. The barcode is refilled from "From Me", which holds no
// ZIP, so it stays empty.
TEST_F(ComposerTest, SwapNeitherLocked) {
    QTest::keyClicks(ret, "From Me");
    PickForMail({1});
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ret->toPlainText(), "Client 1\n1 Main St\nAnytown, ST 12341");
    EXPECT_EQ(mail->toPlainText(), "From Me");
    EXPECT_EQ(ret->toolTip(), "Client 1");
    EXPECT_EQ(mail->toolTip(), "");
    EXPECT_FALSE(SaveVisible(1));
    EXPECT_TRUE(SaveVisible(2)) << "Save buttons change places with the texts";
    EXPECT_TRUE(barcode->hasFocus());
    EXPECT_EQ(barcode->text(), "") << "refilled from the new mailing address";
}

// With both sides locked, the lists swap whole: three entries go to the return side and two to the
// mailing side, and focus goes to the return box.
TEST_F(ComposerTest, SwapBothLocked) {
    PickForReturn({1, 2});
    PickForMail({3, 1, 2});
    w->Swap();
    EXPECT_EQ(w->Job().ReturnList.size(), 3u);
    EXPECT_EQ(w->Job().MailList.size(), 2u);
    EXPECT_TRUE(ret->toPlainText().startsWith("3 Address Entries Selected."));
    EXPECT_TRUE(mail->toPlainText().startsWith("2 Address Entries Selected."));
    EXPECT_EQ(ret->toolTip(), "Client 3\nClient 1\nClient 2");
    EXPECT_TRUE(ret->hasFocus());
}

// Only the return side is locked, so its list moves to the mailing side. That side then locks,
// asks the tagline question because "Tag" is set, and disables the barcode. The typed mailing text
// moves to the return box.
TEST_F(ComposerTest, SwapOnlyReturnLockedMovesTheListToTheMailingSide) {
    PickForReturn({1, 2});
    mail->setPlainText(kMail);
    tagline->setText("Tag");
    t.messages.Answer(MsgAnswer::No);
    w->Swap();
    EXPECT_FALSE(w->IsLocked(0));
    EXPECT_TRUE(w->IsLocked(1));
    EXPECT_EQ(ret->toPlainText(), kMail);
    EXPECT_TRUE(mail->toPlainText().startsWith("2 Address Entries Selected."));
    EXPECT_EQ(w->Job().MailList.size(), 2u);
    EXPECT_TRUE(w->Job().ReturnList.empty());
    EXPECT_EQ(t.messages.shown().size(), 1u) << "the mailing side asks the tagline question";
    EXPECT_FALSE(barcode->isEnabled());
    EXPECT_TRUE(ret->hasFocus());
}

// The mailing list moves to the return side, which hides its Save button. The unlocked mailing
// side gets the typed text and re-enables the barcode.
TEST_F(ComposerTest, SwapOnlyMailingLockedMovesTheListToTheReturnSide) {
    QTest::keyClicks(ret, "From Me");
    PickForMail({1, 2, 3});
    w->Swap();
    EXPECT_TRUE(w->IsLocked(0));
    EXPECT_FALSE(w->IsLocked(1));
    EXPECT_EQ(mail->toPlainText(), "From Me");
    EXPECT_TRUE(ret->toPlainText().startsWith("3 Address Entries Selected."));
    EXPECT_EQ(w->Job().ReturnList.size(), 3u);
    EXPECT_TRUE(barcode->isEnabled());
    EXPECT_FALSE(SaveVisible(1));
}

// Erase resets every box. Copies returns to "1", the mailing lock is released and focus goes to
// the return box.
TEST_F(ComposerTest, EraseEmptiesEverything) {
    PickForMail({1, 2});
    QTest::keyClicks(ret, "From Me");
    tagline->setText("Tag");
    TypeCopies("5");
    Child<QAction>(w.get(), "mnuErase")->trigger();
    EXPECT_EQ(ret->toPlainText(), "");
    EXPECT_EQ(mail->toPlainText(), "");
    EXPECT_FALSE(w->IsLocked(1));
    EXPECT_EQ(tagline->text(), "");
    EXPECT_EQ(barcode->text(), "");
    EXPECT_EQ(copies->text(), "1");
    EXPECT_TRUE(ret->hasFocus());
}

// Inside the widget, a lone 0 beeps and gives 1, non-digits are ignored, and a third digit
// restarts. PageUp adds 10 (7 to 17), Up adds 1, End sets 99 and Home sets 1. Minus at 1 stays 1
// and Job() agrees.
TEST_F(ComposerTest, CopiesBox) {
    TypeCopies("0");
    EXPECT_EQ(copies->text(), "1");
    EXPECT_EQ(t.shell.beeps, 1);
    TypeCopies("15");
    EXPECT_EQ(copies->text(), "15");
    QTest::keyClicks(copies, "7");
    EXPECT_EQ(copies->text(), "7") << "a third digit starts again";
    QTest::keyClicks(copies, "x");
    EXPECT_EQ(copies->text(), "7") << "only digits";
    QTest::keyClick(copies, Qt::Key_PageUp);
    EXPECT_EQ(copies->text(), "17");
    QTest::keyClick(copies, Qt::Key_Up);
    EXPECT_EQ(copies->text(), "18");
    QTest::keyClick(copies, Qt::Key_End);
    EXPECT_EQ(copies->text(), "99");
    // The count is taken here so that only the beep from PageUp at 99 is checked.
    const int beeps = t.shell.beeps;
    QTest::keyClick(copies, Qt::Key_PageUp);
    EXPECT_EQ(copies->text(), "99");
    EXPECT_EQ(t.shell.beeps, beeps + 1);
    QTest::keyClick(copies, Qt::Key_Home);
    EXPECT_EQ(copies->text(), "1");
    QTest::keyClick(copies, Qt::Key_Minus);
    EXPECT_EQ(copies->text(), "1");
    EXPECT_EQ(w->Job().Copies, 1);
}

// Return between the typed lines makes a two-line address.
TEST_F(ComposerTest, SaveProposesTheEntryAndTakesBackTheSavedOne) {
    QTest::keyClicks(mail, "JOHN SMITH");
    QTest::keyClick(mail, Qt::Key_Return);
    QTest::keyClicks(mail, "Anytown, ST 54321");
    tagline->setText("Thanks");
    AddressRecord seen;
    // The seam receives the record the window proposes and returns the record as saved. The window
    // then shows the saved record, not the typed text.
    w->seams.saveAddress = [&](const AddressRecord& pending) -> std::optional<AddressRecord> {
        seen = pending;
        return AddressRecord::FromFields("Smith, John", "John Smith\r\nAnytown, ST 54321", "54321", "Thanks!",
                                         "*");
    };
    // The proposed name comes from the first line as ProposeDisplayName gives it. The full address
    // uses CRLF, the barcode matches the typed ZIP 54321, and the category is "*".
    Child<QPushButton>(w.get(), "cmdSave2")->click();
    EXPECT_EQ(seen.DisplayName(), "Smith, John");
    EXPECT_EQ(seen.FullAddress(), "JOHN SMITH\r\nAnytown, ST 54321");
    EXPECT_EQ(seen.PostnetBarcode(), "54321");
    EXPECT_EQ(seen.EnvelopeTagline(), "Thanks");
    EXPECT_EQ(seen.Categories(), "*");
    EXPECT_EQ(mail->toPlainText(), "John Smith\nAnytown, ST 54321");
    EXPECT_EQ(tagline->text(), "Thanks!");
    EXPECT_FALSE(SaveVisible(2));
}

// Ctrl+T replaces the mailing text with the grabbed address, turning CRLF into LF and filling the
// barcode from its ZIP. A single undo brings back "old".
TEST_F(ComposerTest, QuickGrabIsOneUndoableEdit) {
    mail->setPlainText("old");
    w->seams.quickGrab = [] { return QString("Jane Doe\r\nAnytown, ST 12345"); };
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(mail->toPlainText(), "Jane Doe\nAnytown, ST 12345");
    EXPECT_EQ(barcode->text(), "12345");
    mail->undo();
    EXPECT_EQ(mail->toPlainText(), "old");

    // With mainSettings.NoDrake set, Ctrl+F leaves the return address unchanged.
    mainSettings.NoDrake = true;
    ret->setPlainText("kept");
    QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(ret->toPlainText(), "kept");
}

// "+" and "=" move to the next size and "-" to the previous one. From index 1, two "=" presses
// reach only 2, so index 2 is the last entry and the list does not wrap.
TEST_F(ComposerTest, SizeListKeysAndPrinterSetup) {
    auto* size = Child<QComboBox>(w.get(), "cboSize");
    size->setCurrentIndex(0);
    QTest::keyClicks(size, "+");
    EXPECT_EQ(size->currentIndex(), 1);
    QTest::keyClicks(size, "==");
    EXPECT_EQ(size->currentIndex(), 2) << "no wrap-around";
    QTest::keyClicks(size, "-");
    EXPECT_EQ(size->currentIndex(), 1);

    QString asked;
    // Cancel closes the OK/Cancel notice without opening the envelope definitions screen.
    t.messages.Answer(MsgAnswer::Cancel);
    Child<QAction>(w.get(), "mnuPrinterSetup")->trigger();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Printer Setup");
    EXPECT_EQ(
        t.messages.shown()[0].text,
        "Tolvane maintains individual printer settings for each different kind of envelope you use.\r\n\r\n"
        "The printer settings for each kind of envelope are configured on the 'Define Envelopes' "
        "screen.\r\n\r\n"
        "Click OK to go to this screen now.");
    EXPECT_EQ(t.messages.shown()[0].buttons, platform::MsgButtons::OkCancel);
    EXPECT_TRUE(asked.isEmpty()) << "Cancel does not open the editor";
    // OK opens the definitions screen. The ModalScreen callback receives that screen, records its
    // current entry, selects another definition and confirms. The scope keeps the callback alive
    // only for this trigger.
    t.messages.Answer(MsgAnswer::Ok);
    {
        ModalScreen editor([&](QWidget* screen) {
            auto* list = screen->findChild<QListWidget*>("lstDefs");
            asked = list->currentItem()->text();
            list->setCurrentItem(list->findItems("Monarch", Qt::MatchExactly).front());
            screen->findChild<QPushButton*>("cmdOK")->click();
        });
        Child<QAction>(w.get(), "mnuPrinterSetup")->trigger();
    }
    // After confirming, the main size list shows the chosen definition, and the window's central
    // widget is enabled again.
    EXPECT_EQ(asked, "COM-10") << "the editor opens on the main window's size";
    EXPECT_EQ(size->currentText(), "Monarch on Brother");
    EXPECT_TRUE(w->centralWidget()->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdNotice")->isVisible());
}

// A mouse click on the logo box checks the menu item too and moves focus to the return box. Ctrl+L
// turns the logo off again and Ctrl+U sets ForceCaps. The two barcode-position menu items exclude
// each other.
TEST_F(ComposerTest, LogoForceCapsAndBarcodePosition) {
    auto* logo = Child<QCheckBox>(w.get(), "chkLogo");
    QTest::mouseClick(logo, Qt::LeftButton);
    EXPECT_TRUE(Child<QAction>(w.get(), "mnuLogoOnOff")->isChecked());
    EXPECT_TRUE(ret->hasFocus()) << "a click on the check box moves the focus to the return address";
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(logo->isChecked());
    EXPECT_FALSE(w->Job().LogoOn);
    QTest::keyClick(w.get(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(w->Job().ForceCaps);
    Child<QAction>(w.get(), "mnuBarPos1")->trigger();
    EXPECT_EQ(w->Job().BarcodePos, 1);
    EXPECT_FALSE(Child<QAction>(w.get(), "mnuBarPos2")->isChecked());
}

// Favourites are read when the window opens, so the window is reopened after writing the settings
// and the return box is looked up again. Ctrl+1 recalls Fav1 and Ctrl+0 recalls Fav10.
TEST_F(ComposerTest, FavouriteHotkeysRecallTheirPositions) {
    t.settings->WriteSetting("Fav1", "FavName", "One");
    t.settings->WriteSetting("Fav1", "RetAddr", "From One");
    t.settings->WriteSetting("Fav10", "FavName", "Ten");
    t.settings->WriteSetting("Fav10", "RetAddr", "From Ten");
    w = Open();
    ret = Child<QPlainTextEdit>(w.get(), "txtAddr1");
    QTest::keyClick(w.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(ret->toPlainText(), "From One");
    QTest::keyClick(w.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(ret->toPlainText(), "From Ten");
}

// A double click at the centre of the stamp area erases the return address.
TEST_F(ComposerTest, DoubleClickOnTheStampErases) {
    QTest::keyClicks(ret, "From Me");
    auto* preview = Child<EnvelopePreview>(w.get(), "picPreview");
    ASSERT_TRUE(preview->isVisible());
    const QPoint stamp = preview->StampPixels().center().toPoint();
    QTest::mouseDClick(preview, Qt::LeftButton, {}, stamp);
    EXPECT_EQ(ret->toPlainText(), "");
}

// Three dialog answers are queued: a 300x100 image, an empty file and an empty answer for Cancel.
// The first trigger loads the image, keeps its 3:1 shape in the stamp geometry and stores the
// path.
TEST_F(ComposerTest, ChangeStampImage) {
    auto* preview = Child<EnvelopePreview>(w.get(), "picPreview");
    const QSize builtIn = preview->Stamp().size();
    QTemporaryDir dir;
    const QString wide = dir.path() + "/wide.png", junk = dir.path() + "/junk.gif";
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(wide);
    // The temporary QFile creates an empty file and closes it when destroyed.
    QFile(junk).open(QIODevice::WriteOnly);
    t.fileDialogs.answers = {wide, junk, ""};
    QAction* change = w->findChild<QAction*>("mnuChangeStamp");
    ASSERT_NE(change, nullptr);
    change->trigger();
    ASSERT_EQ(t.fileDialogs.asked.size(), 1u);
    EXPECT_EQ(t.fileDialogs.asked[0].title, "Select Stamp Image File (or Cancel to use default)");
    EXPECT_EQ(t.fileDialogs.asked[0].filters.front(),
              "Image Files (*.bmp *.emf *.gif *.ico *.jpg *.jpeg *.png *.wmf)");
    EXPECT_EQ(preview->Stamp().size(), QSize(300, 100));
    // The geometry is computed in floating point, so the ratio is compared with a tolerance.
    EXPECT_NEAR(preview->Geometry().stamp.width(), 3 * preview->Geometry().stamp.height(), 1e-6);
    EXPECT_EQ(mainSettings.StampImage, wide);

    // The empty file is rejected with an error naming its path. The built-in stamp comes back and
    // the stored path is cleared.
    t.messages.Answer(MsgAnswer::Ok);
    w->findChild<QAction*>("mnuChangeStamp")->trigger();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Not Valid Image File");
    EXPECT_EQ(t.messages.shown()[0].text, junk);
    EXPECT_EQ(t.messages.shown()[0].icon, platform::MsgIcon::Error);
    EXPECT_EQ(preview->Stamp().size(), builtIn) << "the built-in stamp";
    EXPECT_EQ(mainSettings.StampImage, "");

    w->findChild<QAction*>("mnuChangeStamp")->trigger(); // Cancel
    EXPECT_EQ(preview->Stamp().size(), builtIn);
}

// Rendering twice shows that a mailing keystroke changes the preview image.
TEST_F(ComposerTest, PreviewIsDrawnFromTheBoxes) {
    QTest::keyClicks(ret, "Acme Tax");
    auto* preview = Child<EnvelopePreview>(w.get(), "picPreview");
    const QImage before = preview->Render();
    QTest::keyClicks(mail, "Jane Doe");
    EXPECT_NE(preview->Render(), before) << "every keystroke redraws the preview";
}

// Backspace, arrows and pastes bypass the digit typing, yet box and Job() must stay equal. End
// gives 99 and Backspace leaves 9. Down steps from the shown 9 to 8, and a second Backspace
// empties the box, which counts as 1.
TEST_F(ComposerTest, CopiesBoxAlwaysShowsWhatPrints) {
    // Each step: an edit that bypasses the digit keys, and what box and job then hold.
    TypeCopies("");
    QTest::keyClick(copies, Qt::Key_End);
    ASSERT_EQ(copies->text(), "99");
    QTest::keyClick(copies, Qt::Key_Backspace);
    EXPECT_EQ(copies->text(), "9");
    EXPECT_EQ(w->Job().Copies, 9);
    QTest::keyClick(copies, Qt::Key_Down);
    EXPECT_EQ(copies->text(), "8") << "the step starts from what is shown";
    QTest::keyClick(copies, Qt::Key_Backspace);
    EXPECT_EQ(copies->text(), "1") << "an empty box is one copy";
    EXPECT_EQ(w->Job().Copies, 1);

    // Pastes replace the whole selection. "500" clamps to 99 and beeps, "99abc" falls back to 1
    // and beeps, "42" is kept, and "0" becomes 1 and beeps.
    const struct {
        QString pasted;
        QString shown;
        bool beep;
    } cases[] = {{"500", "99", true}, {"99abc", "1", true}, {"42", "42", false}, {"0", "1", true}};
    for (const auto& c : cases) {
        copies->selectAll();
        const int beeps = t.shell.beeps;
        QApplication::clipboard()->setText(c.pasted);
        copies->paste();
        EXPECT_EQ(copies->text(), c.shown) << c.pasted.toStdString();
        EXPECT_EQ(w->Job().Copies, c.shown.toInt()) << c.pasted.toStdString();
        EXPECT_EQ(t.shell.beeps, beeps + (c.beep ? 1 : 0)) << c.pasted.toStdString();
        // The box and the typing sequence are reset so the next paste starts from the same state.
        copies->setText("1");
        TypeCopies("1");
    }
    // After Backspace, the next digit is appended to what is left.
    TypeCopies("47");
    // "47" with Backspace leaves 4, and the next 5 is appended to give 45 rather than starting a
    // new sequence.
    QTest::keyClick(copies, Qt::Key_Backspace);
    QTest::keyClicks(copies, "5");
    EXPECT_EQ(copies->text(), "45");
    EXPECT_EQ(w->Job().Copies, 45);
}

// A stamp or logo that is no regular file neither blocks the start nor stops
// the window: the built-in stamp stands in, and no logo is drawn.
TEST_F(MainWindowTest, StampAndLogoThatAreNoRegularFilesFallBack) {
    // A FIFO named like an image blocks a reader at open while nothing writes to it, and /dev/zero
    // never reaches end of file. Each file is set as both stamp and logo before a window opens.
    // The built-in stamp resource is then used, the stored path is cleared and no logo is
    // prepared.
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/stamp.png";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, QString("/dev/zero")}) {
        t.settings->WriteSetting("Default", "StampImage", file);
        t.settings->WriteSetting("Default", "LogoFile", file);
        t.settings->WriteSetting("Default", "PrintLogo", "1");
        auto w = Open();
        auto* preview = Child<EnvelopePreview>(w.get(), "picPreview");
        EXPECT_TRUE(w->isVisible()) << file.toStdString();
        EXPECT_EQ(preview->Stamp().size(), QImage(":/images/stamp.svg").size()) << file.toStdString();
        EXPECT_EQ(mainSettings.StampImage, "") << file.toStdString();
        EXPECT_EQ(w->PreparedLogo(), nullptr) << file.toStdString();
    }
}

// A logo or stamp that hangs the metafile converter: the window still opens,
// with the built-in stamp and without the logo.
TEST_F(MainWindowTest, AMetafileThatHangsTheConverterFallsBack) {
    // The picture reader gives up after 1000 ms, so the hanging metafile conversion ends and the
    // window opens with the built-in stamp and no logo.
    t.pictures = TestPictureReader({.timeoutMs = 1000});
    const QString file = QString(TOLVANE_TEST_DATA) + "/envelope/data/stretchdib-zero-header.wmf";
    t.settings->WriteSetting("Default", "StampImage", file);
    t.settings->WriteSetting("Default", "LogoFile", file);
    t.settings->WriteSetting("Default", "PrintLogo", "1");
    auto w = Open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Child<EnvelopePreview>(w.get(), "picPreview")->Stamp().size(),
              QImage(":/images/stamp.svg").size());
    EXPECT_EQ(w->PreparedLogo(), nullptr);
}
