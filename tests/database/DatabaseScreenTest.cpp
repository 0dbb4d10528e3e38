/*
 * Tests of the database selection screen, driven the way a user would drive it. Each test writes
 * address records to the file, opens the screen and acts on it with clicks, keys and menu actions.
 * It then checks the listed names, the window title, the records in the file and the messages
 * shown. Answers are given in advance through t.messages.Answer and are used in the order the
 * questions come. Changes from another workstation are made by a separate probe process before the
 * screen acts, and modal dialogs are answered by ModalScreen callbacks.
 */
#include "DatabaseScreenFixture.h"
#include "support/ModalScreen.h"
#include "support/Probe.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

// Another workstation changes record n ("-" deletes it).
void OtherWorkstationPuts(const QString& folder, int n, const QString& name) {
    // Runs the probe's dbput command with the folder, the record number and the new name, then
    // waits up to ten seconds for it. A failed ASSERT here returns only from this helper, not from
    // the calling test.
    auto p = StartProbe({"dbput", folder, QString::number(n), name});
    ASSERT_TRUE(p->waitForFinished(10000));
    ASSERT_EQ(p->exitCode(), 0);
}

// Looks the box up as a QLineEdit, so field 1 gives null: that box is a QPlainTextEdit, as the
// Zip+4 test reads it.
QLineEdit* Box(QWidget* s, int field) { return s->findChild<QLineEdit*>(QString("txtData%1").arg(field)); }

} // namespace

// With no file written, only the blank-lines entry exists. LoadingCount adds the count only when
// it is nonzero, so 0 gives the bare text.
TEST_F(DatabaseScreenTest, AnEmptyDatabaseListsOnlyTheBlankLinesEntry) {
    auto s = Open();
    s->LoadingCount(0);
    EXPECT_EQ(Child<QPushButton>(s.get(), "cmdLoading")->text(), "Loading Names...");
    s->LoadingCount(12);
    EXPECT_EQ(Child<QPushButton>(s.get(), "cmdLoading")->text(), "Loading Names... 12");
    // The button is hidden by the time the list is filled, even though its text was just set.
    EXPECT_FALSE(Child<QPushButton>(s.get(), "cmdLoading")->isVisible()) << "shown only while filling";
    EXPECT_EQ(Names(*s), QStringList{"- BLANK LINES -"});
    // The blank-lines entry is counted in the title, which uses the singular for one.
    EXPECT_EQ(s->windowTitle(), "Select Return Address - 1 Entry");
    EXPECT_FALSE(Child<QPushButton>(s.get(), "cmdEdit")->isEnabled())
        << "the blank-lines entry is not edited";
    EXPECT_FALSE(Child<QWidget>(s.get(), "fraAddr")->isEnabled());
}

// Record 2 is deleted, so it is never listed. Records 4 and 7 are both "Smith, Al".
TEST_F(DatabaseScreenTest, TheListIsSortedWithoutRegardToCaseAndSkipsDeletedRecords) {
    WriteFile({Entry("smith, Ann"), AddressRecord::Deleted(), Entry("Adams, Bo"), Entry("Smith, Al"),
               Entry("Smith, Alexander Sr"), Entry("SMITH, ALEXANDER JR"), Entry("Smith, Al")});
    auto s = Open(2, "Select Mailing Address");
    // Case is ignored, so "SMITH, ALEXANDER JR" sorts before "Smith, Alexander Sr" and "smith,
    // Ann" comes last.
    EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Adams, Bo", "Smith, Al", "Smith, Al", "SMITH, ALEXANDER JR",
                                      "Smith, Alexander Sr", "smith, Ann"}));
    EXPECT_EQ(s->windowTitle(), "Select Mailing Address - 7 Entries");
    EXPECT_EQ(List(s.get())->currentIndex().row(), 0);
    // Row 2 is the first "Smith, Al", which holds record 4 rather than record 7.
    EXPECT_EQ(s->listModel().RecordAt(2), 4) << "equal names keep record order";
    // The tip is the display name, a blank line, then the full address, with CRLF line ends
    // throughout.
    EXPECT_EQ(s->listModel().index(1, 0).data(Qt::ToolTipRole).toString(),
              "Adams, Bo\r\n\r\nAdams, Bo\r\n1 Main St\r\nAnytown, ST 12345");
}

// The third Entry argument is the categories. With the filter on and empty text, only entries with
// no categories and "*" entries show.
TEST_F(DatabaseScreenTest, TheCategoryFilterWithAnEmptyTextListsEntriesWithoutCategoriesAndAlwaysShown) {
    WriteFile({Entry("None", {}, ""), Entry("Always", {}, "*"), Entry("Clients", {}, "A"),
               Entry("Both", {}, "AB")});
    settings.RetCatFilterOn = true;
    auto s = Open();
    EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Always", "None"}));

    // Lower-case and out-of-order letters are upper-cased and sorted. "ba" becomes "AB", which is
    // stored in the purpose's setting.
    Child<QLineEdit>(s.get(), "txtFilter")->setText("ba");
    EXPECT_EQ(Child<QLineEdit>(s.get(), "txtFilter")->text(), "AB") << "normalised";
    // An entry shows if it has any of the letters or "*". "None", with no categories, is now
    // hidden.
    EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Always", "Both", "Clients"}));
    EXPECT_EQ(settings.RetCatFilter, "AB");

    auto* help = Child<QPlainTextEdit>(s.get(), "txtCatHelp");
    Child<QLineEdit>(s.get(), "txtFilter")->setFocus();
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(
        help->toPlainText().startsWith("Choose a category or multiple categories to display from the list "
                                       "below. Uncheck the Category Filter box to display all names."));
    // Delete in the filter box does not bring up the delete question.
    QTest::keyClick(Child<QLineEdit>(s.get(), "txtFilter"), Qt::Key_Delete);
    EXPECT_TRUE(t.messages.shown().empty()) << "the list keys are the filter box's own";
    // Moving the focus away from the filter box hides its help.
    List(s.get())->setFocus();
    EXPECT_FALSE(help->isVisible());

    // F11 on the list turns the filter off. All four entries and the blank line then show, and
    // only the return-address setting changes.
    QTest::keyClick(List(s.get()), Qt::Key_F11);
    EXPECT_FALSE(Child<QCheckBox>(s.get(), "chkFilter")->isChecked());
    EXPECT_FALSE(settings.RetCatFilterOn);
    EXPECT_EQ(Names(*s).size(), 5);
    EXPECT_FALSE(settings.MailCatFilterOn) << "each purpose keeps its own filter";
}

// The help box over the filter shows its whole text, the legend included,
// at the default size and at the smallest.
TEST_F(DatabaseScreenTest, TheCategoryFilterHelpShowsItsWholeText) {
    // Description 0 gives letter A and description 25 gives Z. The legend is rebuilt so the help
    // text includes them.
    cats.Descriptions()[0] = "Clients";
    cats.Descriptions()[1] = "Business Associates";
    cats.Descriptions()[2] = "Government Agencies";
    cats.Descriptions()[3] = "Family and Friends";
    cats.Descriptions()[25] = "Zoning Board";
    cats.RebuildLegend();
    settings.RetCatFilterOn = true;
    auto s = Open();
    auto* help = Child<QPlainTextEdit>(s.get(), "txtCatHelp");
    auto* filter = Child<QLineEdit>(s.get(), "txtFilter");
    for (const bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest size" : "default size");
        if (smallest) {
            // Taking the focus off the filter hides the help before the resize, so the click below
            // shows it again at the smallest size.
            List(s.get())->setFocus();
            s->resize(s->minimumSize());
            QApplication::processEvents();
        }
        QTest::mouseClick(filter, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(help->isVisible());
        EXPECT_TRUE(help->toPlainText().endsWith("Z=Zoning Board")) << help->toPlainText().toStdString();
        // A scroll range of zero means every line fits in the box's height.
        EXPECT_EQ(help->verticalScrollBar()->maximum(), 0) << "every line shows";
        const QRect at(help->mapTo(s.get(), QPoint(0, 0)), help->size());
        EXPECT_TRUE(s->rect().contains(at));
        const int lineHeight = help->fontMetrics().lineSpacing();
        // An upper bound of the document's line count plus two lines of spacing keeps the box from
        // growing beyond its text.
        EXPECT_LE(help->height(), (help->document()->lineCount() + 2) * lineHeight) << "no more than it needs";
        EXPECT_GE(help->width(), help->fontMetrics().horizontalAdvance("Choose a category or multiple"));
    }
}

// The search covers the full address, so "main st" matches "123 MAIN ST" in Smith's address and
// not Jones's.
TEST_F(DatabaseScreenTest, TheSearchFindsTextInTheFullAddressWithoutRegardToCase) {
    WriteFile({Entry("Smith", "John Smith\r\n123 MAIN ST\r\nAnytown, ST 12345"),
               Entry("Jones", "Ann Jones\r\n9 Oak Ave\r\nAnytown, ST 12345")});
    auto s = Open();
    auto* search = Child<QLineEdit>(s.get(), "txtSearch");
    Child<QCheckBox>(s.get(), "chkSearch")->setChecked(true);
    search->setFocus();
    QTest::keyClicks(search, "main st");
    // Three names means the blank-lines entry and both entries still show.
    EXPECT_EQ(Names(*s).size(), 3) << "typing alone does not filter";
    // Return applies the search, and it does not close the screen as Return on the list would.
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Smith"}));
    EXPECT_TRUE(s->isVisible()) << "Enter in the search box does not select";
}

// Records are numbered by file order: Carter 1, Adams 2, Baker 3, Young 4.
TEST_F(DatabaseScreenTest, SelectReturnsTheHighlightedRecordNumbersInListOrder) {
    WriteFile({Entry("Carter"), Entry("Adams"), Entry("Baker"), Entry("Young")});
    struct Case {
        const char* what;
        std::vector<QString> highlighted;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"only the blank-lines entry", {"- BLANK LINES -"}, {0}},
        {"three entries", {"Young", "Adams", "Carter"}, {2, 1, 4}},
        {"nothing highlighted takes the current entry", {}, {3}},
    };
    for (const Case& c : cases) {
        auto s = Open();
        // Each case reopens the screen and makes Baker current before setting the highlight.
        Click(*s, RowNamed(*s, "Baker"));
        std::vector<int> rows;
        for (const QString& name : c.highlighted) rows.push_back(RowNamed(*s, name));
        Highlight(*s, rows);
        QTest::keyClick(List(s.get()), Qt::Key_Return);
        EXPECT_FALSE(s->isVisible()) << c.what;
        EXPECT_EQ(s->SelectedRecordNumbers, c.expected) << c.what;
    }
    auto s = Open();
    Highlight(*s, {1, 2});
    // Esc closes the screen with no record numbers chosen, even with rows highlighted.
    QTest::keyClick(List(s.get()), Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(s->SelectedRecordNumbers.empty()) << "Cancel chooses nothing";
}

TEST_F(DatabaseScreenTest, CancellingANewEntryAsksAndNoKeepsItInTheDatabase) {
    WriteFile({Entry("Adams")});
    auto s = Open();
    // Insert writes the new entry to the file at once, as record 2 with the "*" category.
    QTest::keyClick(List(s.get()), Qt::Key_Insert);
    EXPECT_EQ(Box(s.get(), 0)->text(), "- NEW ENTRY -");
    EXPECT_TRUE(Child<QWidget>(s.get(), "fraEdit")->isVisible());
    EXPECT_EQ(FileRecord(2), AddressRecord::FromFields("- NEW ENTRY -", {}, {}, {}, "*"));
    // Answering No to the delete question keeps the new entry both in the file and in the list.
    t.messages.Answer(MsgAnswer::No);
    Child<QPushButton>(s.get(), "cmdCancelEdit")->click();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const auto& asked = t.messages.shown().back();
    EXPECT_EQ(asked.text, "Delete this entry?\r\n\r\n- NEW ENTRY -");
    EXPECT_EQ(asked.title, "Verify");
    EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_EQ(FileRecord(2).DisplayName(), "- NEW ENTRY -");
    EXPECT_TRUE(Names(*s).contains("- NEW ENTRY -"));
    EXPECT_FALSE(Child<QWidget>(s.get(), "fraEdit")->isVisible());

    // Answering Yes the second time removes it.
    Click(*s, RowNamed(*s, "- NEW ENTRY -"));
    t.messages.Answer(MsgAnswer::Yes);
    QTest::keyClick(List(s.get()), Qt::Key_Delete);
    // A deleted record stays in the file, marked as deleted.
    EXPECT_TRUE(FileRecord(2).IsDeleted());
    EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Adams"}));
}

// A new entry the filters would hide is shown and current after saving: the
// filter hiding it is turned off and the title counts the list.
TEST_F(DatabaseScreenTest, ASavedNewEntryIsShownWhenAFilterWouldHideIt) {
    // search and category say which filters are on. categoryStaysOn says whether the category
    // filter is still on after saving.
    struct Case {
        const char* what;
        bool search, category;
        const char* categories; // of the new entry
        bool categoryStaysOn;
    } cases[] = {
        {"search filter", true, false, "C", false},
        {"category filter", false, true, "C", false},
        {"both, the search hiding it", true, true, "A", true},
        {"both, the category filter hiding it", true, true, "C", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the file and the filter settings, so the cases do not affect one
        // another.
        WriteFile({Entry("Adams", {}, "A"), Entry("Baker", {}, "B")});
        settings.RetCatFilterOn = c.category;
        settings.RetCatFilter = "A";
        auto s = Open();
        auto* chkSearch = Child<QCheckBox>(s.get(), "chkSearch");
        if (c.search) {
            QTest::mouseClick(chkSearch, Qt::LeftButton);
            auto* search = Child<QLineEdit>(s.get(), "txtSearch");
            QTest::mouseClick(search, Qt::LeftButton);
            QTest::keyClicks(search, "adams");
            QTest::keyClick(search, Qt::Key_Return);
        }
        // Both filters pass only Adams; the search for "adams" and category "A" exclude Baker.
        ASSERT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Adams"}));
        QTest::mouseClick(Child<QPushButton>(s.get(), "cmdAdd"), Qt::LeftButton);
        Box(s.get(), 0)->selectAll();
        QTest::keyClicks(Box(s.get(), 0), "Carter");
        QTest::mouseClick(Box(s.get(), 4), Qt::LeftButton);
        Box(s.get(), 4)->selectAll();
        QTest::keyClicks(Box(s.get(), 4), c.categories);
        QTest::mouseClick(Child<QPushButton>(s.get(), "cmdFinishedEdit"), Qt::LeftButton);
        // Carter is appended after Adams (1) and Baker (2), so it is record 3.
        EXPECT_EQ(FileRecord(3).DisplayName(), "Carter");
        const QStringList names = Names(*s);
        ASSERT_TRUE(names.contains("Carter")) << names.join(", ").toStdString();
        EXPECT_EQ(names[List(s.get())->currentIndex().row()], "Carter");
        EXPECT_EQ(List(s.get())->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(Box(s.get(), 0)->text(), "Carter");
        EXPECT_FALSE(chkSearch->isChecked());
        EXPECT_EQ(Child<QCheckBox>(s.get(), "chkFilter")->isChecked(), c.categoryStaysOn);
        EXPECT_EQ(settings.RetCatFilterOn, c.categoryStaysOn);
        // With both filters off, all three entries and the blank line are counted.
        const QString expected = c.categoryStaysOn ? "Select Return Address - 3 Entries" : "Select Return Address - 4 Entries";
        EXPECT_EQ(s->windowTitle(), expected);
        EXPECT_EQ(names.size(), c.categoryStaysOn ? 3 : 4);
    }
}

TEST_F(DatabaseScreenTest, AnEditIsWrittenWhenFinished) {
    WriteFile({Entry("Adams"), Entry("Baker")});
    auto s = Open();
    Click(*s, RowNamed(*s, "Baker"));
    Child<QPushButton>(s.get(), "cmdEdit")->click();
    ASSERT_TRUE(Child<QWidget>(s.get(), "fraEdit")->isVisible());
    // The list is disabled while the edit frame is shown.
    EXPECT_FALSE(List(s.get())->isEnabled());
    Box(s.get(), 0)->selectAll();
    QTest::keyClicks(Box(s.get(), 0), "Zeller");
    // Row 2 changes as the name is typed, before anything is written.
    EXPECT_EQ(Names(*s)[2], "Zeller") << "the list item follows the Display Name";
    Box(s.get(), 4)->setText("ca*");
    // Categories are normalised as they are set: "*" first, then the upper-cased letters in order.
    EXPECT_EQ(Box(s.get(), 4)->text(), "*AC");
    Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
    EXPECT_EQ(FileRecord(2).DisplayName(), "Zeller");
    EXPECT_EQ(FileRecord(2).Categories(), "*AC");
    EXPECT_EQ(FileRecord(1), Entry("Adams"));
    // Finishing refills the list sorted, and the edited entry stays current.
    EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Adams", "Zeller"})) << "refilled in order";
    EXPECT_EQ(Names(*s)[List(s.get())->currentIndex().row()], "Zeller");
}

TEST_F(DatabaseScreenTest, CancellingAnEditPutsTheEntryBackAndWritesNothing) {
    WriteFile({Entry("Adams")});
    auto s = Open();
    Click(*s, 1);
    Child<QPushButton>(s.get(), "cmdEdit")->click();
    Box(s.get(), 0)->setText("Changed");
    // Esc in an edit box ends the edit only; the screen stays open.
    QTest::keyClick(Box(s.get(), 0), Qt::Key_Escape);
    EXPECT_TRUE(s->isVisible()) << "Esc cancels the edit only";
    EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Adams"}));
    // The loaded copy is indexed by record number, and record 1 keeps the old name there as well
    // as in the file.
    EXPECT_EQ(store.LoadedRecords()[1], Entry("Adams"));
    EXPECT_EQ(FileRecord(1), Entry("Adams"));
}

// Esc ends the edit once: the focus goes to the list, so that the window
// getting its focus back (after a message box, or when the user comes back to
// it) does not begin another edit.
TEST_F(DatabaseScreenTest, EscInABoxLeavesEditingOnce) {
    WriteFile({Entry("Adams"), Entry("Baker")});
    auto s = Open();
    Click(*s, RowNamed(*s, "Baker"));
    // Clicking into an address box begins an edit without the Edit button.
    QTest::mouseClick(Box(s.get(), 3), Qt::LeftButton);
    ASSERT_TRUE(Child<QWidget>(s.get(), "fraEdit")->isVisible()) << "a click in a box begins editing";
    QTest::keyClicks(Box(s.get(), 3), "Thanks");
    QTest::keyClick(Box(s.get(), 3), Qt::Key_Escape);
    EXPECT_FALSE(Child<QWidget>(s.get(), "fraEdit")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), List(s.get()));
    // Each round takes activation away from the window and gives it back. The edit must not begin
    // again when the focus returns.
    for (int round = 0; round < 3; ++round) {
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        QApplication::setActiveWindow(s.get());
        QApplication::processEvents();
        EXPECT_FALSE(Child<QWidget>(s.get(), "fraEdit")->isVisible()) << "round " << round;
    }
    EXPECT_TRUE(Child<QWidget>(s.get(), "fraButtons")->isVisible());
    // The typed tagline is discarded along with the edit.
    EXPECT_EQ(Box(s.get(), 3)->text(), "");
    EXPECT_EQ(FileRecord(2), Entry("Baker"));
    EXPECT_TRUE(t.messages.shown().empty());
}

TEST_F(DatabaseScreenTest, BeginningAnEditShowsAnotherWorkstationsChange) {
    WriteFile({Entry("Adams")});
    auto s = Open();
    Click(*s, 1);
    // The probe changes record 1 after the screen has loaded it, so the copy the screen holds is
    // out of date.
    OtherWorkstationPuts(Folder(), 1, "Adams Changed");
    t.messages.Answer(MsgAnswer::Ok);
    Child<QPushButton>(s.get(), "cmdEdit")->click();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Updated Entry");
    EXPECT_EQ(t.messages.shown()[0].text,
              "Another user has modified this entry.\r\n\r\nYou may edit the updated version.");
    EXPECT_EQ(t.messages.shown()[0].icon, MsgIcon::Information);
    // The edit begins on the other workstation's version, not the one the screen had loaded.
    EXPECT_EQ(Box(s.get(), 0)->text(), "Adams Changed");
}

TEST_F(DatabaseScreenTest, BeginningToEditAnEntryDeletedElsewhereOffersToUndeleteIt) {
    // Editing begins with the Edit button or by entering an address box.
    for (const bool byBox : {false, true})
        for (const bool undelete : {false, true}) {
            SCOPED_TRACE(byBox ? "address box" : "Edit button");
            WriteFile({Entry("Adams"), Entry("Baker")});
            auto s = Open();
            Click(*s, RowNamed(*s, "Adams"));
            // A name of "-" makes the probe delete record 1.
            OtherWorkstationPuts(Folder(), 1, "-");
            t.messages.Answer(undelete ? MsgAnswer::Yes : MsgAnswer::No);
            if (byBox)
                QTest::mouseClick(Box(s.get(), 0), Qt::LeftButton);
            else
                Child<QPushButton>(s.get(), "cmdEdit")->click();
            ASSERT_EQ(t.messages.shown().size(), 1u) << "asked once";
            const auto& asked = t.messages.shown().back();
            EXPECT_EQ(asked.title, "Deleted Entry");
            EXPECT_EQ(asked.text,
                      "Another user has deleted this entry.\r\n\r\nDo you want to un-delete and edit it?");
            EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNo);
            if (!undelete) {
                // Refusing refills the list without Adams and makes Baker current, with no edit
                // begun.
                EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Baker"}));
                EXPECT_EQ(Names(*s)[List(s.get())->currentIndex().row()], "Baker");
                EXPECT_FALSE(Child<QWidget>(s.get(), "fraEdit")->isVisible()) << "Baker is not edited either";
            } else {
                ASSERT_TRUE(Child<QWidget>(s.get(), "fraEdit")->isVisible());
                Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
                EXPECT_EQ(FileRecord(1), Entry("Adams")) << "saving writes it back over the deleted record";
            }
            // Clearing the shown messages lets each round count its own question from zero.
            t.messages.clear();
        }
}

TEST_F(DatabaseScreenTest, FinishingAnEditChangedElsewhereOpensTheConflictDialog) {
    // keep picks which conflict button is pressed: cmdKeep0 keeps this screen's "Mine", cmdKeep1
    // keeps "Theirs".
    for (const int keep : {0, 1}) {
        WriteFile({Entry("Adams")});
        auto s = Open();
        Click(*s, 1);
        Child<QPushButton>(s.get(), "cmdEdit")->click();
        Box(s.get(), 0)->setText("Mine");
        // The change from elsewhere comes after the edit began and before it is finished, which is
        // what opens the conflict dialog.
        OtherWorkstationPuts(Folder(), 1, "Theirs");
        QString shown;
        ModalScreen conflict([&](QWidget* dialog) {
            shown = dialog->objectName();
            dialog->findChild<QPushButton*>(QString("cmdKeep%1").arg(keep))->click();
        });
        Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
        EXPECT_EQ(shown, "frmEditConflict");
        const QString kept = keep == 0 ? "Mine" : "Theirs";
        EXPECT_EQ(FileRecord(1).DisplayName(), kept);
        // Both the file and the loaded copy hold the kept version.
        EXPECT_EQ(store.LoadedRecords()[1].DisplayName(), kept);
        EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", kept}));
    }
    // Two rounds, two beeps: one for each conflict.
    EXPECT_EQ(t.shell.beeps, 2);
}

TEST_F(DatabaseScreenTest, RemovingSeveralHighlightedEntriesAsksOnceAndSparesTheBlankLinesEntry) {
    WriteFile({Entry("Adams"), Entry("Baker"), Entry("Carter")});
    auto s = Open();
    Click(*s, 1);
    // Rows 0, 1 and 3 are the blank-lines entry, Adams and Carter.
    Highlight(*s, {0, 1, 3});
    t.messages.Answer(MsgAnswer::Yes);
    QTest::keyClick(List(s.get()), Qt::Key_Delete);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown().back().text, "Delete 3 highlighted entries?");
    EXPECT_TRUE(FileRecord(1).IsDeleted());
    EXPECT_EQ(FileRecord(2), Entry("Baker"));
    EXPECT_TRUE(FileRecord(3).IsDeleted());
    // Only Adams and Carter are deleted; Baker and the blank-lines entry remain.
    EXPECT_EQ(Names(*s), (QStringList{"- BLANK LINES -", "Baker"}));
}

TEST_F(DatabaseScreenTest, TheScreenKeysAddEditAndRemove) {
    WriteFile({Entry("Adams"), Entry("Baker")});
    auto s = Open();
    Click(*s, RowNamed(*s, "Adams"));
    QTest::keyClick(List(s.get()), Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(Child<QWidget>(s.get(), "fraEdit")->isVisible()) << "Alt+Enter edits";
    // While editing, Delete goes to the box, so no delete question is shown.
    QTest::keyClick(Box(s.get(), 3), Qt::Key_Delete);
    EXPECT_TRUE(t.messages.shown().empty()) << "keys are the boxes' own while editing";
    Child<QPushButton>(s.get(), "cmdCancelEdit")->click();

    Click(*s, RowNamed(*s, "Baker"));
    t.messages.Answer(MsgAnswer::No);
    QTest::keyClick(List(s.get()), Qt::Key_Delete);
    EXPECT_EQ(t.messages.shown().back().text, "Delete this entry?\r\n\r\nBaker");
    EXPECT_EQ(t.messages.shown().back().icon, MsgIcon::Question);

    List(s.get())->setFocus();
    QTest::keyClick(List(s.get()), Qt::Key_A, Qt::ControlModifier);
    // Three rows means the blank-lines entry and both entries are highlighted.
    EXPECT_EQ(List(s.get())->selectionModel()->selectedRows().size(), 3) << "Ctrl+A highlights all";
    EXPECT_EQ(Names(*s)[List(s.get())->currentIndex().row()], "Baker") << "and keeps the current entry";

    Child<QLineEdit>(s.get(), "txtSearch")->setEnabled(true);
    Child<QLineEdit>(s.get(), "txtSearch")->setFocus();
    // The search box is enabled and focused by hand so that Insert reaches it. FileRecords still
    // counting two shows that no entry was added.
    QTest::keyClick(Child<QLineEdit>(s.get(), "txtSearch"), Qt::Key_Insert);
    EXPECT_EQ(FileRecords(), 2) << "Ins in the search box does not add";
}

TEST_F(DatabaseScreenTest, TypingInTheListJumpsToTheFirstEntryBeginningWithTheText) {
    // Sorted ignoring case, the list is Adams, "Smith, Al", "SMITH, Bo", Smyth. "smi" therefore
    // stops at "Smith, Al".
    WriteFile({Entry("Smyth"), Entry("Adams"), Entry("SMITH, Bo"), Entry("Smith, Al")});
    auto s = Open();
    List(s.get())->setFocus();
    QTest::keyClicks(List(s.get()), "smi");
    EXPECT_EQ(Names(*s)[List(s.get())->currentIndex().row()], "Smith, Al");
    EXPECT_EQ(Box(s.get(), 0)->text(), "Smith, Al") << "the entry is shown";
}

TEST_F(DatabaseScreenTest, TheListTextSizesStepThroughOddPointSizes) {
    // Only odd sizes from 9 to 17 are used.
    settings.ListFontSize = 12;
    auto s = Open();
    // The raised size is saved back to the setting as the screen opens.
    EXPECT_EQ(settings.ListFontSize, 13) << "an even size is raised";
    const std::pair<const char*, int> sizes[] = {
        {"mnuSize9", 9}, {"mnuSize11", 11}, {"mnuSize13", 13}, {"mnuSize15", 15}, {"mnuSize17", 17}};
    for (const auto& [name, points] : sizes) {
        Child<QAction>(s.get(), name)->trigger();
        EXPECT_EQ(List(s.get())->font().pointSize(), points);
        EXPECT_TRUE(Child<QAction>(s.get(), name)->isChecked());
        EXPECT_EQ(settings.ListFontSize, points);
    }
    // 17 is the largest size, so Bigger leaves it.
    Child<QAction>(s.get(), "mnuBigger")->trigger();
    EXPECT_EQ(List(s.get())->font().pointSize(), 17) << "Bigger at Jumbo stays";
    // Ctrl+Minus and keypad Ctrl+Plus step one odd size down and up, 17 to 15 and back.
    QTest::keyClick(List(s.get()), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(List(s.get())->font().pointSize(), 15);
    QTest::keyClick(List(s.get()), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(List(s.get())->font().pointSize(), 17);
}

TEST_F(DatabaseScreenTest, TheCategoryReminderCanBeTurnedOff) {
    settings.NoCategoryReminder = false;
    // The first answer, Cancel, goes to the reminder. The second, Yes, goes to the question about
    // turning it off, which sets NoCategoryReminder.
    t.messages.Answer(MsgAnswer::Cancel);
    t.messages.Answer(MsgAnswer::Yes);
    auto s = Open();
    ASSERT_EQ(t.messages.shown().size(), 2u);
    const auto& reminder = t.messages.shown()[0];
    EXPECT_EQ(reminder.title, "Define Categories Now?");
    EXPECT_TRUE(reminder.text.startsWith(
        "You currently do not have any address database categories defined.\r\n\r\n"));
    EXPECT_TRUE(reminder.text.endsWith("\r\n\r\nWould you like to define some categories now?"));
    EXPECT_EQ(reminder.buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(reminder.helpTopic, 35);
    EXPECT_EQ(t.messages.shown()[1].title, "Turn Off Category Reminder?");
    EXPECT_EQ(t.messages.shown()[1].defaultButton, 2);
    EXPECT_TRUE(settings.NoCategoryReminder);
}

// A category file that is there but cannot be read (here a folder of that
// name) is said so, never taken for no categories: no reminder, and the
// names cannot be defined over it.
TEST_F(DatabaseScreenTest, AnUnreadableCategoryFileIsReportedNotReplaced) {
    settings.NoCategoryReminder = false;
    // A directory made at the category file's path exists but cannot be read as a file.
    const QString path = t.files.LocalCategoryFile();
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(cats.LoadCategories(path));
    EXPECT_EQ(cats.ReadError(), "Is a directory");
    // The read error is reported once on opening, in place of the category reminder.
    t.messages.Answer(MsgAnswer::Ok);
    auto s = Open();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    const QString expected = "The category definitions cannot be read from\r\n\r\n" + path +
                             "\r\n\r\nIs a directory.\r\n\r\nThey cannot be changed until the file can be read.";
    EXPECT_EQ(t.messages.shown()[0].title, "Categories Cannot Be Read");
    EXPECT_EQ(t.messages.shown()[0].text, expected);
    t.messages.Answer(MsgAnswer::Ok);
    // Define shows the same message again instead of opening the category screen.
    Child<QAction>(s.get(), "mnuDefine")->trigger();
    ASSERT_EQ(t.messages.shown().size(), 2u) << "no category screen opened";
    EXPECT_EQ(t.messages.shown()[1].text, expected);
    // Saving over the unreadable path fails and leaves the directory in place.
    EXPECT_FALSE(cats.SaveCategories(path));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Past the 32,766 entries an old list control could hold, every entry stays
// reachable and nothing interrupts: opening, F5, F11, typing a category.
TEST_F(DatabaseScreenTest, EveryEntryIsListedHoweverManyThereAre) {
    const int count = 40000;
    std::vector<AddressRecord> many;
    // Odd i gets "A" and even i gets "B", giving 20,000 of each. The padding keeps the names in
    // the same order as i.
    for (int i = 0; i < count; ++i)
        many.push_back(Entry(QString("Client %1").arg(i, 5, 10, QChar('0')), {}, i % 2 ? "A" : "B"));
    // The last index, 39,999, is odd, so the replacement keeps "A" and the A count stays at
    // 20,000. That gives 20,001 rows with the blank line.
    many.back() = Entry("Zimmer, Last", {}, "A");
    WriteFile(many);
    auto s = Open();
    EXPECT_EQ(s->listModel().rowCount(), count + 1);
    EXPECT_EQ(Names(*s).back(), "Zimmer, Last");
    EXPECT_EQ(s->windowTitle(), "Select Return Address - 40001 Entries");
    // F5 refills the list, and the row count must not drop.
    QTest::keyClick(s.get(), Qt::Key_F5);
    EXPECT_EQ(s->listModel().rowCount(), count + 1);
    // F11 here turns the category filter on, since it starts off in this test.
    QTest::keyClick(s.get(), Qt::Key_F11);
    ASSERT_TRUE(Child<QCheckBox>(s.get(), "chkFilter")->isChecked());
    QTest::mouseClick(Child<QLineEdit>(s.get(), "txtFilter"), Qt::LeftButton);
    QTest::keyClick(Child<QLineEdit>(s.get(), "txtFilter"), Qt::Key_A);
    EXPECT_EQ(s->listModel().rowCount(), count / 2 + 1);
    EXPECT_EQ(s->windowTitle(), "Select Return Address - 20001 Entries");
    EXPECT_EQ(Names(*s).back(), "Zimmer, Last");
    // The streamed text is built only if the expectation fails, that is when a message was shown,
    // so front() has an element.
    EXPECT_TRUE(t.messages.shown().empty()) << t.messages.shown().front().title.toStdString();
}

TEST_F(DatabaseScreenTest, CharactersTheFileCannotHoldAreLeftOutAndNamed) {
    WriteFile({Entry("Adams")});
    auto s = Open();
    Click(*s, 1);
    Child<QPushButton>(s.get(), "cmdEdit")->click();
    t.messages.Answer(MsgAnswer::Ok);
    // The inserted text mixes characters the file can hold with ones it cannot. Only the
    // unsupported ones are dropped, right away, with one message naming them.
    Box(s.get(), 3)->insert(QString("Caf\u00e9 \u4e2d\u6587 ") + QString::fromUtf8("\xF0\x9F\x98\x80"));
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Characters Not Stored");
    EXPECT_TRUE(
        t.messages.shown()[0].text.contains(QString("\u4e2d\u6587") + QString::fromUtf8("\xF0\x9F\x98\x80")));
    // The spaces around the dropped characters stay in the box. The saved tagline then has the
    // trailing spaces trimmed.
    EXPECT_EQ(Box(s.get(), 3)->text(), "Caf\u00e9  ");
    Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
    EXPECT_EQ(FileRecord(1).EnvelopeTagline(), "Caf\u00e9");
}

TEST_F(DatabaseScreenTest, BytesOfOtherProgramsAreShownAndKeptUnlessEdited) {
    AddressRecord odd = Entry("Odd");
    const char name[] = "Odd\x81\x01Name";
    // The name bytes, without the terminating zero, overwrite the start of the record. Bytes 60
    // and 61 are set as well.
    std::copy(name, name + sizeof name - 1, odd.bytes.begin());
    odd.bytes[60] = '\0';
    odd.bytes[61] = '\x8d';
    WriteFile({odd});
    auto s = Open();
    Click(*s, 1);
    Child<QPushButton>(s.get(), "cmdEdit")->click();
    Box(s.get(), 3)->setText("New tagline");
    Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
    AddressRecord expected = odd;
    expected.SetField(RecordField::EnvelopeTagline, "New tagline");
    // Only the tagline field changes, and every other byte of the record is written back as it was
    // read.
    EXPECT_EQ(FileRecord(1), expected);
}

TEST_F(DatabaseScreenTest, ADatabaseFolderThatGoesAwayGivesTheFileErrorPromptAndLosesNothing) {
    WriteFile({Entry("Adams")});
    auto s = Open();
    Click(*s, 1);
    Child<QPushButton>(s.get(), "cmdEdit")->click();
    Box(s.get(), 0)->setText("Adams Changed");
    // The folder is renamed away after the edit began, so the save fails.
    ASSERT_TRUE(QDir().rename(Folder(), Folder() + ".away"));
    // Showing the error puts the folder back, so the Retry answer lets the save succeed.
    t.messages.onShow = [&](const platform::Message&) { QDir().rename(Folder() + ".away", Folder()); };
    t.messages.Answer(MsgAnswer::Retry);
    Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Tolvane Error");
    EXPECT_TRUE(t.messages.shown()[0].text.startsWith("Error 53 ("));
    // The edited name reaches the file after the retry, and the program is not ended.
    EXPECT_EQ(FileRecord(1).DisplayName(), "Adams Changed");
    EXPECT_FALSE(t.lifecycle.Ended());
}

TEST_F(DatabaseScreenTest, DisplayNameSuggestionsComeFromTheFirstAddressLine) {
    WriteFile({Entry("Public", "JOHN Q. PUBLIC\r\n1 Main St\r\nAnytown, ST 12345")});
    auto s = Open();
    Click(*s, 1);
    Child<QPushButton>(s.get(), "cmdEdit")->click();
    QStringList offered;
    // The tool button's click runs the popup menu's event loop. The timer reads the menu from
    // inside that loop; a failed ASSERT there returns only from the lambda.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) offered << a->text();
        // Action 0 is the heading, so index 2 is the second suggestion, "Public, John Q.".
        menu->actions()[2]->trigger();
        menu->close();
    });
    Child<QToolButton>(s.get(), "imgSuggest")->click();
    EXPECT_EQ(offered, (QStringList{"Suggested Display Names:", "John Q. Public", "Public, John Q.",
                                    "Q. Public, John"}));
    EXPECT_EQ(Box(s.get(), 0)->text(), "Public, John Q.");
}

TEST_F(DatabaseScreenTest, ZipPlusFourPutsTheCheckedAddressAndItsZipOnTheEntry) {
    WriteFile({Entry("Adams", "Bo Adams\r\n1 Main St\r\nAnytown, ST 12345", "*", "12345")});
    QString asked, askedName, point;
    // point is captured by reference, so setting it before the second click changes what the hook
    // returns.
    context.verifyAddress = [&](const QString& address, const QString& name) {
        asked = address;
        askedName = name;
        return VerifiedAddress{"BO ADAMS\r\n1 MAIN ST\r\nANYTOWN ST 12345-6789", point};
    };
    auto s = Open();
    Click(*s, 1);
    // The button sends the full address and the display name to the hook, and begins an edit to
    // take the result.
    Child<QPushButton>(s.get(), "cmdUSPS")->click();
    EXPECT_EQ(asked, "Bo Adams\r\n1 Main St\r\nAnytown, ST 12345");
    EXPECT_EQ(askedName, "Adams");
    EXPECT_TRUE(Child<QWidget>(s.get(), "fraEdit")->isVisible()) << "an edit began";
    EXPECT_EQ(Box(s.get(), 2)->text(), "12345-6789");
    Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
    EXPECT_EQ(FileRecord(1).FullAddress(), "BO ADAMS\r\n1 MAIN ST\r\nANYTOWN ST 12345-6789");
    // The barcode field takes the ZIP+4 from the checked address.
    EXPECT_EQ(FileRecord(1).PostnetBarcode(), "12345-6789");

    // With a delivery point the entry keeps the full routing code.
    point = "01";
    Click(*s, 1);
    Child<QPushButton>(s.get(), "cmdUSPS")->click();
    // The two-digit delivery point is appended to the ZIP+4 in the barcode box.
    EXPECT_EQ(Box(s.get(), 2)->text(), "12345-678901");
    EXPECT_FALSE(Box(s.get(), 2)->font().bold()) << "it matches the address";
    // Entering the box must not strip the delivery point back to the ZIP+4.
    QTest::mouseClick(Box(s.get(), 2), Qt::LeftButton);
    EXPECT_EQ(Box(s.get(), 2)->text(), "12345-678901") << "going into the box keeps the delivery point";
    Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
    EXPECT_EQ(FileRecord(1).PostnetBarcode(), "12345-678901");
}

TEST_F(DatabaseScreenTest, ZipPlusFourWithoutVerificationLeavesTheAddress) {
    // The barcode 99999 differs from the address's ZIP, 12345.
    WriteFile({Entry("Adams", "Bo Adams\r\n1 Main St\r\nAnytown, ST 12345", "*", "99999")});
    auto s = Open();
    Click(*s, 1);
    EXPECT_TRUE(Box(s.get(), 2)->font().bold()) << "a barcode that differs from the address is marked";
    // With no hook set, the button takes the ZIP from the address without a message and leaves the
    // address as it is.
    Child<QPushButton>(s.get(), "cmdUSPS")->click();
    EXPECT_TRUE(t.messages.shown().empty());
    // The multi-line box holds the address with "\n" line ends, though the record uses CRLF.
    EXPECT_EQ(s->findChild<QPlainTextEdit*>("txtData1")->toPlainText(),
              "Bo Adams\n1 Main St\nAnytown, ST 12345");
    EXPECT_EQ(Box(s.get(), 2)->text(), "12345");
    EXPECT_FALSE(Box(s.get(), 2)->font().bold());
}

TEST_F(DatabaseScreenTest, SavingFromTheMainWindowAddsThePendingEntry) {
    WriteFile({Entry("Adams")});
    // The screen is built directly, not through Open, so the pending record can be set before it
    // is shown.
    auto s = std::make_unique<frmDatabase>(context, nullptr);
    s->WhichFilter = 0;
    s->PendingRecord = AddressRecord::FromFields("Jane Doe", "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62701",
                                                 "62701", "Thank you", "*");
    s->show();
    QApplication::processEvents();
    ASSERT_TRUE(Child<QWidget>(s.get(), "fraEdit")->isVisible());
    EXPECT_EQ(Box(s.get(), 0)->text(), "Jane Doe");
    Box(s.get(), 0)->setText("Doe, Jane");
    Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
    // Finishing the pending entry closes the screen.
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(s->PendingSaved());
    EXPECT_EQ(s->PendingRecord.DisplayName(), "Doe, Jane");
    // The pending record, with its changed name, is appended as record 2.
    EXPECT_EQ(FileRecord(2), s->PendingRecord);
}

TEST_F(DatabaseScreenTest, TheHelpBoxGuidesThroughTheFieldBeingEdited) {
    cats.Descriptions()[0] = "Clients";
    cats.Descriptions()[1] = "Tax Preparers";
    cats.RebuildLegend();
    WriteFile({Entry("Adams")});
    auto s = Open();
    // The categories box's tip is the legend followed by the "*" meaning.
    EXPECT_EQ(Box(s.get(), 4)->toolTip(), cats.Legend() + "   *=Always");
    Click(*s, 1);
    Child<QPushButton>(s.get(), "cmdEdit")->click();
    auto* help = Child<QPlainTextEdit>(s.get(), "txtHelpInfo");
    const std::pair<const char*, QString> cases[] = {
        {"txtData0", "Enter the name as you want it to appear in the selection list."},
        {"txtData1", "Enter the full address, including the full name."},
        {"txtData3",
         "Enter an optional tagline to be printed when this address is used as the mailing address of "
         "an envelope."},
        {"txtData4",
         "Choose a category or multiple categories for this address from the list below (press Ctrl-D "
         "to define categories):\r\n\r\nA=Clients\tB=Tax\u00a0Preparers\t*=Always"},
        {"cmdCancelEdit",
         "Click the 'Cancel' button (or press ESC) to discard the changes to this address record."},
    };
    for (const auto& [name, text] : cases) {
        Child<QWidget>(s.get(), name)->setFocus();
        // The box shows the legend's non-breaking spaces as spaces.
        EXPECT_EQ(help->toPlainText(), QString(text).replace("\r\n", "\n").replace(QChar(0xa0), ' ')) << name;
    }
}

TEST_F(DatabaseScreenTest, ANewEntrySavedWithoutChoosingCategoriesOpensCategorize) {
    cats.Descriptions()[0] = "Clients";
    cats.RebuildLegend();
    auto s = Open();
    Child<QPushButton>(s.get(), "cmdAdd")->click();
    Box(s.get(), 0)->setText("Zed");
    QString shown;
    // The callback records which dialog opened and closes it.
    ModalScreen categorize([&](QWidget* d) {
        shown = d->objectName();
        d->close();
    });
    Child<QPushButton>(s.get(), "cmdFinishedEdit")->click();
    EXPECT_EQ(shown, "frmCategorize");
    // The empty file gets the new entry as record 1 once Categorize is closed.
    EXPECT_EQ(FileRecord(1).DisplayName(), "Zed");
}

TEST_F(DatabaseScreenTest, TheOpenScreenMakesCompactionWait) {
    // One live record and one deleted, so compacting leaves one.
    WriteFile({Entry("Adams"), AddressRecord::Deleted()});
    int refusals = 0;
    {
        auto s = Open();
        // The callback always refuses, since refusals is at least 1 after the increment. While the
        // screen is open, compaction asks once and is cancelled.
        EXPECT_EQ(store.CompactDatabase([&] { return ++refusals < 0; }).outcome, CompactionResult::Cancelled);
        EXPECT_EQ(refusals, 1);
        Child<QPushButton>(s.get(), "cmdCancel")->click();
        // After cmdCancel closes the screen, compaction completes despite the same refusing
        // callback.
        EXPECT_EQ(store.CompactDatabase([&] { return ++refusals < 0; }).outcome, CompactionResult::Compacted)
            << "closing the screen lets go of the file";
    }
    EXPECT_EQ(FileRecords(), 1);
}
