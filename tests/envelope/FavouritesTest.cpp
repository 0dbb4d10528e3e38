/*
 * Tests the envelope window's favourites: saving the current envelope to one of ten positions,
 * choosing which items a favourite restores, reorganising the list, and recalling entries by menu
 * or Ctrl+digit. Some tests build the screens directly over a Favourites array and queue answers
 * in the fixture's `t.messages`, which records every message shown. Others drive the main window,
 * where a ModalScreen callback acts on the dialog that a menu action opens. Settings written
 * before Open() seed stored favourites in sections named FavN, and a restart test checks that a
 * saved favourite is read back.
 */
#include "MainWindowFixture.h"
#include "envelope/screens/frmFavAdd.h"
#include "envelope/screens/frmFavEdit.h"
#include "envelope/screens/frmFavProps.h"
#include "support/ModalScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::MsgAnswer;

namespace {

// Only the name and return address are set; every other field keeps the Favourite defaults.
Favourite Named(const QString& name, const QString& ret = {}) {
    Favourite f;
    f.name = name;
    f.retAddr = ret;
    return f;
}

// The expectation names the missing object, but the pointer is returned even when it is null.
template <class T> T* Find(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

} // namespace

TEST_F(MainWindowTest, AddScreenNeedsAPositionAndANameAndAsksBeforeReplacing) {
    Favourites all;
    // Index 2 is position 3 on the screen; addresses are held with \r\n line breaks.
    all[2] = Named("Office", "Acme\r\nAnytown");
    const Favourite current = Named("", "New\r\nPlace");
    frmFavAdd screen(
        all, [&] { return current; }, QImage(), t.services);
    EXPECT_EQ(screen.windowTitle(), "Add Current Envelope to Favorites");
    // The label's & marks the mnemonic digit, and position 10 uses 0 to match its Ctrl+0 shortcut.
    // The tooltip shows the stored return address after FROM and the empty mailing address after
    // TO.
    EXPECT_EQ(Find<QRadioButton>(screen, "optPos3")->text(), "&3 - Office");
    EXPECT_EQ(Find<QRadioButton>(screen, "optPos3")->toolTip(), "FROM: Acme\r\nAnytown\r\nTO: ");
    EXPECT_EQ(Find<QRadioButton>(screen, "optPos10")->text(), "&0 - (blank)");

    // Accepting with no position chosen and no name typed only warns, and the queued Ok dismisses
    // that warning.
    t.messages.Answer(MsgAnswer::Ok);
    screen.accept();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Missing Information");
    EXPECT_EQ(t.messages.shown()[0].text,
              "In order to save a favorite to the list, you must select one of the 10 "
              "positions and supply a name for the favorite.");

    // Picking an occupied position copies its name into the still-empty name box and bolds that
    // choice.
    Find<QRadioButton>(screen, "optPos3")->click();
    EXPECT_EQ(Find<QLineEdit>(screen, "txtName")->text(), "Office") << "the position's name is offered";
    EXPECT_TRUE(Find<QRadioButton>(screen, "optPos3")->font().bold());
    // The same screen is accepted twice. No rejects it and leaves all[2] untouched, while Yes
    // accepts it and overwrites the return address with the current envelope's.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        t.messages.clear();
        t.messages.Answer(answer);
        screen.accept();
        ASSERT_EQ(t.messages.shown().size(), 1u);
        EXPECT_EQ(t.messages.shown()[0].title, "Replace Existing Favorite 3?");
        EXPECT_EQ(t.messages.shown()[0].text, "Replace the existing Favorite Office with this one?");
        EXPECT_EQ(t.messages.shown()[0].defaultButton, 2);
        EXPECT_EQ(screen.result(), answer == MsgAnswer::Yes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(all[2].retAddr, answer == MsgAnswer::Yes ? "New\r\nPlace" : "Acme\r\nAnytown");
    }
    // The name stays "Office" because the saved name comes from txtName, not from the current
    // envelope's empty name.
    EXPECT_EQ(all[2].name, "Office");

    // A name the user typed stays when another position is picked.
    frmFavAdd again(
        all, [&] { return current; }, QImage(), t.services);
    // The name is typed before picking a position, so the offered name must not replace it.
    QTest::keyClicks(Find<QLineEdit>(again, "txtName"), "Letters");
    Find<QRadioButton>(again, "optPos3")->click();
    EXPECT_EQ(Find<QLineEdit>(again, "txtName")->text(), "Letters");
}

// A logo is configured in settings, but the favourite is saved while the window's logo is off, so
// it stores an empty file and position 0.
TEST_F(MainWindowTest, FavouriteSavedWithTheLogoOffSwitchesTheLogoOffWhenRecalled) {
    t.settings->WriteSetting("Default", "LogoFile", "/logos/acme.png");
    t.settings->WriteSetting("Default", "LogoPosOption", "3");
    auto w = Open();
    Child<QPlainTextEdit>(w.get(), "txtAddr1")->setPlainText("Acme\nAnytown, ST 12345");
    {
        // The callback runs on the modal Add screen opened by the trigger below and saves the
        // envelope to position 1.
        ModalScreen add([](QWidget* screen) {
            screen->findChild<QRadioButton*>("optPos1")->click();
            QTest::keyClicks(screen->findChild<QLineEdit*>("txtName"), "Plain");
            screen->findChild<QPushButton*>("cmdSave")->click();
        });
        Child<QAction>(w.get(), "mnuFavAdd")->trigger();
    }
    // Position 1 is index 0; once it is filled, its menu item shows the name with its Ctrl+1
    // shortcut and Edit becomes available.
    const Favourite& saved = w->favourites()[0];
    EXPECT_EQ(saved.name, "Plain");
    EXPECT_EQ(saved.retAddr, "Acme\r\nAnytown, ST 12345");
    EXPECT_EQ(saved.logo.file, "");
    EXPECT_EQ(saved.logo.position, 0);
    EXPECT_EQ(Child<QAction>(w.get(), "mnuFav1")->text(), "Plain\tCtrl+&1");
    EXPECT_TRUE(Child<QAction>(w.get(), "mnuFavEdit")->isEnabled());

    // The logo is switched on first, so that recalling the favourite visibly turns it back off.
    Child<QCheckBox>(w.get(), "chkLogo")->setChecked(true);
    w->RecallFavourite(1);
    EXPECT_FALSE(Child<QCheckBox>(w.get(), "chkLogo")->isChecked());
    EXPECT_EQ(w->composer().Logo().file, "");
    EXPECT_EQ(w->composer().Logo().position, 0);
}

// Each FavN key named NoX marks one item as not restored. Fav2 skips everything but the mailing
// address, so its RetAddr, FontSize1, EnvSize and Copies must have no effect.
TEST_F(MainWindowTest, RecallRestoresOnlyTheItemsOfTheFavourite) {
    // Position 2 restores only the mailing address; position 3 everything but it.
    for (const char* key : {"NoRetAddr", "NoFont1", "NoLogo", "NoFont2", "NoBarCodePos", "NoTagLine",
                            "NoFont3", "NoSize", "NoCopies"})
        t.settings->WriteSetting("Fav2", key, "True");
    t.settings->WriteSetting("Fav2", "FavName", "Mail only");
    // A stored mailing address uses \f between lines, and the box shows newlines after the recall.
    t.settings->WriteSetting("Fav2", "MailAddr", "Jane Doe\fSpringfield, IL 62704");
    t.settings->WriteSetting("Fav2", "PostNet", "62704");
    t.settings->WriteSetting("Fav2", "RetAddr", "Not this");
    t.settings->WriteSetting("Fav2", "FontSize1", "30");
    t.settings->WriteSetting("Fav2", "EnvSize", "C5 on [Ask Each Time]");
    t.settings->WriteSetting("Fav2", "Copies", "7");
    t.settings->WriteSetting("Fav3", "FavName", "Rest");
    t.settings->WriteSetting("Fav3", "NoMailAddr", "True");
    t.settings->WriteSetting("Fav3", "Copies", "150"); // out of range: ignored
    t.settings->WriteSetting("Fav3", "BarCodePos", "9");
    auto w = Open();
    auto* ret = Child<QPlainTextEdit>(w.get(), "txtAddr1");
    const QString size = Child<QComboBox>(w.get(), "cboSize")->currentText();
    std::vector<AddressRecord> chosen;
    for (int i = 1; i <= 2; ++i)
        chosen.push_back(AddressRecord::FromFields(QString("C%1").arg(i),
                                                   "C\r\nX, ST 1234" + QString::number(i), "", "", "*"));
    // The seam stands in for the address picker. Returning two records tags several mailing
    // addresses and locks box index 1.
    w->seams.selectAddresses = [chosen](const QString&, int) { return chosen; };
    Child<QPushButton>(w.get(), "cmdSelAddr2")->click();
    ASSERT_TRUE(w->IsLocked(1));

    // Fav3 skips the mailing address, so the tagged entries survive. Its out-of-range Copies
    // leaves the count at 1, and its empty return address clears txtAddr1.
    w->RecallFavourite(3);
    EXPECT_TRUE(w->IsLocked(1)) << "a favourite that leaves the mailing address keeps the tagged entries";
    EXPECT_EQ(w->Job().Copies, 1);
    EXPECT_EQ(w->Job().BarcodePos, 2);
    EXPECT_EQ(ret->toPlainText(), "") << "its own (blank) return address";

    ret->setPlainText("Acme\nAnytown, ST 12345");
    // Ctrl+2 recalls position 2. This clears the tags, fills the address and barcode, and leaves
    // the return address, fonts and envelope size as they were.
    QTest::keyClick(w.get(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_FALSE(w->IsLocked(1));
    EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "txtAddr2")->toPlainText(), "Jane Doe\nSpringfield, IL 62704");
    EXPECT_EQ(Child<QLineEdit>(w.get(), "txtBarcode")->text(), "62704");
    EXPECT_FALSE(Child<QPushButton>(w.get(), "cmdSave2")->isVisible()) << "filled by the program";
    EXPECT_EQ(ret->toPlainText(), "Acme\nAnytown, ST 12345");
    EXPECT_EQ(w->composer().Fonts(), DefaultFonts());
    EXPECT_EQ(Child<QComboBox>(w.get(), "cboSize")->currentText(), size);
    EXPECT_EQ(w->Job().Copies, 1);
}

// frmFavProps writes the favourite's skip flags only on a valid accept. Each item's tooltip
// describes the stored value, with "[blank]" standing for an empty one.
TEST_F(MainWindowTest, PropertiesNeedOneItemAndSetTheSkipFlags) {
    Favourite f = Named("Office");
    f.logo.on = true;
    f.logo.file = "/logos/a.png";
    f.fonts[0].bold = true;
    frmFavProps props(4, f, QImage(), t.services);
    EXPECT_EQ(props.windowTitle(), "Advanced Properties for Favorite 4: Office");
    EXPECT_EQ(props.Box(FavouriteItem::ReturnAddress)->toolTip(), "[blank]");
    EXPECT_EQ(props.Box(FavouriteItem::ReturnFont)->toolTip(), "Arial 12pt Bold Black");
    EXPECT_EQ(props.Box(FavouriteItem::Logo)->toolTip(), "Logo: /logos/a.png");
    // With every box unchecked, accepting shows Invalid Selections and leaves skip all false.
    Find<QPushButton>(props, "cmdUncheckAll")->click();
    t.messages.Answer(MsgAnswer::Ok);
    props.accept();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Invalid Selections");
    EXPECT_EQ(t.messages.shown()[0].text,
              "You must have at least one box checked in order for this Favorite to be valid.");
    EXPECT_EQ(f.skip, (std::array<bool, kFavouriteItems>{})) << "nothing changed yet";
    // Checking all boxes and then unchecking only the mailing address makes that item the single
    // skipped one.
    Find<QPushButton>(props, "cmdCheckAll")->click();
    props.Box(FavouriteItem::MailingAddress)->setChecked(false);
    props.accept();
    EXPECT_FALSE(f.Restores(FavouriteItem::MailingAddress));
    EXPECT_TRUE(f.Restores(FavouriteItem::ReturnAddress));
}

// Filled indexes 0, 1, 3 and 9 appear as rows 1, 2, 4 and 10, and an empty row is disabled. Move
// and delete act on the row that has focus, and results reach `all` only when the screen is
// accepted.
TEST_F(MainWindowTest, EditScreenMovesSortsRenamesAndDeletes) {
    Favourites all;
    all[0] = Named("beta");
    all[1] = Named("Alpha");
    all[3] = Named("gamma");
    all[9] = Named("ten");
    {
        frmFavEdit screen(all, QImage(), t.services);
        screen.show();
        QApplication::setActiveWindow(&screen); // focus changes reach the rows
        auto* first = Find<QLineEdit>(screen, "txtName1");
        auto* last = Find<QLineEdit>(screen, "txtName10");
        EXPECT_FALSE(Find<QLineEdit>(screen, "txtName3")->isEnabled()) << "an unused row";
        last->setFocus();
        // Moving past either end does nothing; moving row 1 down swaps it with row 2, and the
        // zero-based current row goes with it.
        screen.Move(1);
        EXPECT_EQ(last->text(), "ten") << "10 does not move down";
        first->setFocus();
        screen.Move(-1);
        EXPECT_EQ(first->text(), "beta") << "1 does not move up";
        screen.Move(1);
        EXPECT_EQ(Find<QLineEdit>(screen, "txtName2")->text(), "beta");
        EXPECT_EQ(screen.CurrentRow(), 1) << "the current row follows the favourite";

        t.messages.Answer(MsgAnswer::Yes);
        // After the queued Yes, sorting ignores case and packs the filled rows at the top: Alpha,
        // beta, gamma, ten.
        screen.SortByName();
        EXPECT_EQ(t.messages.shown().back().title, "Sort Favorites");
        QStringList names;
        for (int n = 1; n <= 10; ++n) names << Find<QLineEdit>(screen, QString("txtName%1").arg(n))->text();
        EXPECT_EQ(names, (QStringList{"Alpha", "beta", "gamma", "ten", "", "", "", "", "", ""}));

        // Emptying a name: No puts it back, Yes deletes without asking again.
        auto* second = Find<QLineEdit>(screen, "txtName2");
        // The deletion prompt appears only when focus leaves the emptied name box.
        second->setFocus();
        second->clear();
        t.messages.Answer(MsgAnswer::No);
        first->setFocus();
        EXPECT_EQ(second->text(), "beta");
        EXPECT_EQ(t.messages.shown().back().title, "Favorite Number 2");
        second->setFocus();
        second->clear();
        t.messages.Answer(MsgAnswer::Yes);
        first->setFocus();
        EXPECT_FALSE(second->isEnabled());

        t.messages.Answer(MsgAnswer::Yes);
        // Deleting row 4 ("ten") after the confirmation leaves no row current.
        Find<QPushButton>(screen, "cmdDelete4")->click();
        EXPECT_EQ(t.messages.shown().back().title, "Delete Favorite Number 4");
        EXPECT_EQ(t.messages.shown().back().text, "Confirm deletion of 'ten'?");
        EXPECT_EQ(screen.CurrentRow(), -1);
        screen.accept();
    }
    QStringList kept;
    for (const Favourite& f : all) kept << f.name;
    // Deleted rows stay empty rather than closing up: beta at row 2 and ten at row 4 both become
    // "".
    EXPECT_EQ(kept, (QStringList{"Alpha", "", "gamma", "", "", "", "", "", "", ""}));
}

TEST_F(MainWindowTest, FavouritesSurviveARestart) {
    {
        auto w = Open();
        // With no favourites saved, Edit is disabled and each position's menu item shows "-" and
        // is disabled.
        EXPECT_FALSE(Child<QAction>(w.get(), "mnuFavEdit")->isEnabled()) << "no favourite yet";
        EXPECT_EQ(Child<QAction>(w.get(), "mnuFav10")->text(), "-\tCtrl+&0");
        EXPECT_FALSE(Child<QAction>(w.get(), "mnuFav10")->isEnabled());
        Child<QPlainTextEdit>(w.get(), "txtAddr2")->setPlainText("Jane\nSpringfield, IL 62704");
        ModalScreen add([](QWidget* screen) {
            screen->findChild<QRadioButton*>("optPos10")->click();
            QTest::keyClicks(screen->findChild<QLineEdit*>("txtName"), "Jane");
            screen->findChild<QPushButton*>("cmdSave")->click();
        });
        Child<QAction>(w.get(), "mnuFavAdd")->trigger();
        w->close();
    }
    // The favourite saved to position 10 is stored under section Fav10, and a fresh window
    // rebuilds its menu text from it. Ctrl+0 then recalls it.
    t.RestartSettings();
    EXPECT_EQ(t.settings->ReadSetting("Fav10", "FavName"), "Jane");
    auto w = Open();
    EXPECT_EQ(Child<QAction>(w.get(), "mnuFav10")->text(), "Jane\tCtrl+&0");
    Child<QPlainTextEdit>(w.get(), "txtAddr2")->clear();
    QTest::keyClick(w.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "txtAddr2")->toPlainText(), "Jane\nSpringfield, IL 62704");
}

// Selecting two records for the return address (box 1) makes Add to Favorites refuse with a
// message.
TEST_F(MainWindowTest, TaggedAddressesCannotBeAddedToFavourites) {
    auto w = Open();
    std::vector<AddressRecord> chosen;
    for (int i = 1; i <= 2; ++i)
        chosen.push_back(AddressRecord::FromFields(QString("C%1").arg(i), "C", "", "", "*"));
    w->seams.selectAddresses = [chosen](const QString&, int) { return chosen; };
    Child<QPushButton>(w.get(), "cmdSelAddr1")->click();
    t.messages.Answer(MsgAnswer::Ok);
    Child<QAction>(w.get(), "mnuFavAdd")->trigger();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Cannot Add to Favorites");
    EXPECT_TRUE(t.messages.shown()[0].text.startsWith(
        "Multiple addresses have been selected for the Return Address."));
}
