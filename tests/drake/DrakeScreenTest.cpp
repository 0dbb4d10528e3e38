// The Drake client screen on a real export list in a mapped drive C: loading
// and stopping, the search filter, the display limit, the caption, Select,
// and copying entries to the address database.
#include "app/MainSettings.h"
#include "database/Categories.h"
#include "database/Database.h"
#include "database/screens/DatabasePrompts.h"
#include "database/screens/frmExport.h"
#include "drake/VisibleClients.h"
#include "drake/screens/frmDrake.h"
#include "envelope/MainWindowFixture.h"
#include "support/ModalScreen.h"
#include "support/TestServices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using platform::Message;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// One export-list line: first, last, SSN, ..., street, city, state, ZIP.
QByteArray Line(const QByteArray& first, const QByteArray& last, const QByteArray& ssn,
                const QByteArray& street = "12 ELM ST", const QByteArray& city = "SPRINGFIELD") {
    // Seven commas after the SSN leave six empty fields, so the street is field 10 and the city
    // field 11, followed by the state and the ZIP; each line ends in CRLF.
    return first + "," + last + "," + ssn + ",,,,,,," + street + "," + city + ",IL,62701\r\n";
}

// In file order the entries are 1 Smith, 2 Jones and 3 Adams, but sorted by last name the rows are
// Adams, Jones, Smith. Jones's street SMITHY LN lets a search for "smith" match an address, and
// the tests treat Adams as the test return.
const QByteArray kThree = Line("JOHN", "SMITH", "123456789") + Line("MARY", "JONES", "987654321", "1 SMITHY LN") +
                          Line("TEST", "ADAMS", "123004567", "5 OAK ST", "AUSTIN");

// Each test gets drive C mapped to a temporary folder, "#" patterns and year 2024, so the screen
// reads C:\DRAKE24\Export\CLIENT.TXT, plus an address store in the test services' database folder.
class DrakeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.drives->SetDrive('C', drive.path());
        settings.DrakePFDir = "C:\\DRAKE#\\PF";
        settings.DrakeFTDir = "C:\\DRAKE#\\FT";
        settings.DrakeYear = "2024";
        t.SetDatabaseFolder(t.dir());
        // Blanking every description first leaves "Tax Clients" as the only category, so the
        // legend rebuilt next holds just its line, as the copy test expects.
        table.Descriptions().fill(QString());
        table.Descriptions()[0] = "Tax Clients";
        table.RebuildLegend();
    }
    // The file is truncated on each call and closed when the QFile goes out of scope, so a screen
    // opened or refreshed afterwards reads the whole new text.
    void WriteExportList(const QByteArray& lines, const QString& yearFolder = "DRAKE24") {
        QDir().mkpath(drive.path() + "/" + yearFolder + "/Export");
        QFile file(drive.path() + "/" + yearFolder + "/Export/CLIENT.TXT");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
    }
    // By default there is no export routine, which leaves the Export menu disabled. The screen
    // reads nothing until it is shown, so the tests queue answers and post events before show().
    std::unique_ptr<frmDrake> Open(std::function<void(const std::vector<AddressRecord>&)> exporter = {}) {
        auto screen = std::make_unique<frmDrake>(
            DrakeScreenContext{t.services, settings, 2024, nullptr, &store, &table, std::move(exporter), {}},
            1);
        return screen;
    }
    static QStringList Items(frmDrake& screen) {
        QStringList items;
        auto* list = screen.findChild<QListWidget*>("lstNames");
        for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
        return items;
    }
    // A missing child fails the test with its object name, but the function still returns null.
    template <class T> static T* Child(QWidget* w, const char* name) {
        T* child = w->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Members initialise in declaration order, so t must come before reactions and store, which
    // take its services and files.
    TestServices t;
    QTemporaryDir drive;
    MainSettings settings;
    categories::CategoryTable table;
    PromptingStoreReactions reactions{t.services};
    AddressStore store{t.files, reactions};
};

TEST_F(DrakeScreenTest, OpensOnTheChosenSourceSortedWithTheFirstEntryCurrent) {
    WriteExportList(kThree);
    auto screen = Open();
    screen->show();
    // Upper-case export names are shown as "Last, First" in proper case.
    EXPECT_EQ(Items(*screen), (QStringList{"Adams, Test", "Jones, Mary", "Smith, John"}));
    EXPECT_EQ(screen->windowTitle(), "Select Drake Tax Client from 2024 Export List - 3 Entries");
    // The address box shows the current entry, which is the first sorted row, with the name, the
    // street and "city state ZIP" on separate lines.
    EXPECT_EQ(Child<QPlainTextEdit>(screen.get(), "txtAddr")->toPlainText(), "TEST ADAMS\n5 OAK ST\nAUSTIN IL 62701");
    EXPECT_TRUE(Child<QAction>(screen.get(), "mnuUseExp")->isChecked());
    EXPECT_FALSE(Child<QAction>(screen.get(), "mnuExport")->isEnabled()) << "no export routine handed in";
    EXPECT_FALSE(Child<QWidget>(screen.get(), "cmdLoading")->isVisible());

    // Rewriting the file under the open screen and then choosing Refresh reads it again; a single
    // entry makes the caption singular.
    WriteExportList(Line("JOHN", "SMITH", "123456789"));
    Child<QAction>(screen.get(), "mnuRefresh")->trigger();
    EXPECT_EQ(screen->windowTitle(), "Select Drake Tax Client from 2024 Export List - 1 Entry");
}

TEST_F(DrakeScreenTest, SearchFilterMatchesAddressOrListTextInAnyCase) {
    WriteExportList(kThree);
    auto screen = Open();
    screen->show();
    auto* check = Child<QCheckBox>(screen.get(), "chkSearch");
    auto* box = Child<QLineEdit>(screen.get(), "txtSearch");
    // The search box stays disabled until the checkbox turns the filter on.
    EXPECT_FALSE(box->isEnabled());
    check->click();
    ASSERT_TRUE(box->isEnabled());
    QTest::keyClicks(box, "smith");
    EXPECT_EQ(Items(*screen).size(), 3) << "typing only marks the text changed";
    // Only Return applies the typed text, and the count in the caption follows the filtered list.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Items(*screen), (QStringList{"Jones, Mary", "Smith, John"})) << "street SMITHY LN, name SMITH";
    EXPECT_EQ(screen->windowTitle(), "Select Drake Tax Client from 2024 Export List - 2 Entries");
    EXPECT_EQ(screen->result(), 0) << "Enter in the search box does not press Select";

    // Turning the filter off shows all three entries, and turning it on again applies the kept
    // text without another Return.
    check->click();
    EXPECT_EQ(Items(*screen).size(), 3) << "unchecking re-applies";
    check->click();
    EXPECT_EQ(Items(*screen).size(), 2);

    // When the text is cleared and the box is left, a blank search text turns the filter off
    // instead of filtering on nothing.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
    EXPECT_FALSE(check->isChecked()) << "a blank text unchecks the filter";
    EXPECT_EQ(Items(*screen).size(), 3);
}

TEST_F(DrakeScreenTest, IgnoreTestReturnsHidesTheTMarkedEntries) {
    WriteExportList(kThree);
    auto screen = Open();
    screen->show();
    // The menu toggles settings.DrakeIgnoreTest and filters again at once, which hides Adams; a
    // second trigger shows Adams again.
    Child<QAction>(screen.get(), "mnuIgnoreTest")->trigger();
    EXPECT_EQ(Items(*screen), (QStringList{"Jones, Mary", "Smith, John"}));
    EXPECT_TRUE(settings.DrakeIgnoreTest);
    Child<QAction>(screen.get(), "mnuIgnoreTest")->trigger();
    EXPECT_EQ(Items(*screen).size(), 3);
}

// 40,000 lines named C0 to C39999 pass the display limit. The Ok answer is queued first because
// the limit message appears during the load inside show().
TEST_F(DrakeScreenTest, FortyThousandEntriesStopAtTheDisplayLimit) {
    QByteArray lines;
    for (int i = 0; i < 40000; ++i) lines += Line("C" + QByteArray::number(i), "NAME", "");
    WriteExportList(lines);
    auto screen = Open();
    t.messages.Answer(MsgAnswer::Ok);
    screen->show();
    // The list holds 32766 items while the message text says 32,767; both values are checked as
    // the screen gives them.
    EXPECT_EQ(Items(*screen).size(), 32766);
    EXPECT_EQ(screen->windowTitle(), "Select Drake Tax Client from 2024 Export List - 32766 Entries");
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0],
              (Message{"Only 32,767 address entries can be displayed.\r\n\r\nYou have reached the display limit "
                       "for address entries.",
                       "Display Limit Reached", MsgButtons::Ok, MsgIcon::Information}));
}

TEST_F(DrakeScreenTest, EscDuringALoadAndNoKeepsTheEntriesReadSoFar) {
    QByteArray lines;
    for (int i = 0; i < 3000; ++i) lines += Line("C" + QByteArray::number(i), "NAME", "");
    WriteExportList(lines);
    auto screen = Open();
    // yieldMilliseconds is set to 0 here, as it is in each later test that acts during a load.
    screen->yieldMilliseconds = 0;
    auto* list = screen->findChild<QListWidget*>("lstNames");
    // Esc arrives a few turns of the event loop into the load.
    std::function<void(int)> later = [&](int turns) {
        if (turns == 0)
            QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        else
            QMetaObject::invokeMethod(list, [&later, turns] { later(turns - 1); }, Qt::QueuedConnection);
    };
    // Twenty turns put the Esc inside the load, before all 3000 lines are read, which the count
    // checks below require.
    later(20);
    bool loadingShown = false;
    // Records the loading button's caption at the moment the pause question appears, which proves
    // the question came while names were being read.
    t.messages.onShow = [&](const Message&) {
        loadingShown = screen->findChild<QPushButton*>("cmdLoading")->text().startsWith("Reading Names...");
    };
    // No stops the load, and the entries already read stay listed.
    t.messages.Answer(MsgAnswer::No);
    screen->show();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0], (Message{"Continue reading names and addresses?", "Tolvane - Paused",
                                              MsgButtons::YesNo, MsgIcon::Question}));
    EXPECT_TRUE(loadingShown);
    EXPECT_GT(list->count(), 0);
    EXPECT_LT(list->count(), 3000);
    EXPECT_EQ(list->count(), screen->Clients().Count()) << "the entries read stay";
    EXPECT_TRUE(screen->isVisible()) << "Esc during a load does not close the screen";
}

TEST_F(DrakeScreenTest, TheListShowsNoTipsWhileItsEntriesAreReadAgain) {
    const auto lines = [](int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i) text += Line("C" + QByteArray::number(i), "NAME", "");
        return text;
    };
    WriteExportList(lines(3000));
    auto screen = Open();
    screen->yieldMilliseconds = 0;
    screen->show();
    auto* list = screen->findChild<QListWidget*>("lstNames");
    ASSERT_EQ(list->count(), 3000);
    // The old items stay in the list while fewer entries are read again; a
    // tip asked for over an item whose entry is not read yet must not reach
    // for it.
    WriteExportList(lines(1000));
    bool asked = false;
    // Queues itself again on every turn until the reload has begun, seen as Clients().Count()
    // dropping below 3000, and a row remains whose entry number in UserRole lies past the entries
    // read. It then asks once for a tip at that row's centre.
    std::function<void()> askForTip = [&] {
        const int read = screen->Clients().Count();
        for (int row = 0; !asked && read < 3000 && row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toInt() <= read) continue;
            // Scrolls first so the row's rectangle lies inside the viewport and the help event
            // lands on that row.
            list->scrollToItem(list->item(row));
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QHelpEvent tip(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(list->viewport(), &tip);
            asked = true;
        }
        if (!asked) QMetaObject::invokeMethod(list, askForTip, Qt::QueuedConnection);
    };
    // Queued before the click so that it runs at the reload's turns of the event loop.
    QMetaObject::invokeMethod(list, askForTip, Qt::QueuedConnection);
    // Choosing the export list again starts the reload of 1000 lines inside this click.
    screen->findChild<QRadioButton*>("optDrakeExp")->click();
    ASSERT_TRUE(asked) << "the load gave the event loop a turn after it began";
    // No tip appeared for the row whose entry was not read yet, and once the load ends only the
    // 1000 new rows remain.
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_EQ(list->count(), 1000);
}

TEST_F(DrakeScreenTest, EscAnsweredYesReadsOn) {
    QByteArray lines;
    for (int i = 0; i < 500; ++i) lines += Line("C" + QByteArray::number(i), "NAME", "");
    WriteExportList(lines);
    auto screen = Open();
    screen->yieldMilliseconds = 0;
    auto* list = screen->findChild<QListWidget*>("lstNames");
    // Esc is posted before show(), so it is handled once the load starts; Yes resumes, all 500
    // lines are read and only the one question is shown.
    QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    t.messages.Answer(MsgAnswer::Yes);
    screen->show();
    EXPECT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(list->count(), 500);
}

TEST_F(DrakeScreenTest, SelectGivesTheHighlightedEntriesInListOrder) {
    WriteExportList(kThree);
    auto screen = Open();
    screen->show();
    auto* list = screen->findChild<QListWidget*>("lstNames");
    list->item(2)->setSelected(true); // Smith, entry 1, with Adams (entry 3) current
    Child<QPushButton>(screen.get(), "cmdOK")->click();
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    // Entry numbers count from 1 in file order and come back in list order: Adams's 3, still
    // highlighted as the current row, comes before Smith's 1.
    EXPECT_EQ(screen->DrakeSelection, (std::vector<int>{3, 1}));
    ASSERT_EQ(screen->SelectedRecords().size(), 2u);
    EXPECT_EQ(screen->SelectedRecords()[1].DisplayName(), "Smith, John");
    // 1 is the export list, the number that ListSourceFromNumber maps to ExportList.
    EXPECT_EQ(screen->ListSourceNumber(), 1);
}

TEST_F(DrakeScreenTest, SelectOnAnEmptyListAndCancelGiveNothing) {
    WriteExportList("");
    auto screen = Open();
    screen->show();
    // An empty file still gives a caption, with the plural "Entries" for zero.
    EXPECT_EQ(screen->windowTitle(), "Select Drake Tax Client from 2024 Export List - 0 Entries");
    // Select on an empty list accepts the dialog with no entries chosen.
    Child<QPushButton>(screen.get(), "cmdOK")->click();
    EXPECT_EQ(screen->result(), QDialog::Accepted);
    EXPECT_TRUE(screen->DrakeSelection.empty());

    WriteExportList(kThree);
    auto cancelled = Open();
    cancelled->show();
    // Cancel rejects the dialog and leaves the selection empty even with three entries listed.
    Child<QPushButton>(cancelled.get(), "cmdCancel")->click();
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    EXPECT_TRUE(cancelled->DrakeSelection.empty());
}

TEST_F(DrakeScreenTest, CopyingTwoEntriesWithABlankCategoryBoxStoresAlways) {
    WriteExportList(kThree);
    auto screen = Open();
    screen->show();
    auto* list = screen->findChild<QListWidget*>("lstNames");
    list->item(0)->setSelected(true); // Adams, a test return marked T
    list->item(1)->setSelected(true);
    // The handler drives the category screen that the copy opens modally, so it must exist before
    // the menu is triggered. It checks the count in the title, the legend built in SetUp and the
    // default "*" text, then clears the box.
    ModalScreen cats([](QWidget* s) {
        EXPECT_EQ(s->windowTitle(), "Categorize & Copy 2 Entries");
        auto* lines = s->findChild<QListWidget*>("lstCatList");
        QStringList texts;
        for (int row = 0; row < lines->count(); ++row) texts << lines->item(row)->text();
        EXPECT_EQ(texts, (QStringList{"Category Listing:", "", "A = Tax Clients", "* = Always"}));
        auto* box = s->findChild<QLineEdit*>("txtCats");
        EXPECT_EQ(box->text(), "*");
        // A blank category box is stored as "*", the Always category.
        box->clear();
        s->findChild<QPushButton*>("cmdOK")->click();
    });
    t.messages.Answer(MsgAnswer::Ok);
    Child<QAction>(screen.get(), "mnuCopy")->trigger();
    EXPECT_EQ(t.messages.shown().back(), (Message{"Copied 2 entries to Address Database", "Copy Completed",
                                                  MsgButtons::Ok, MsgIcon::Information}));
    ASSERT_TRUE(store.LoadAllRecords());
    const auto& records = store.LoadedRecords();
    // The two copies sit at indices 1 and 2 in list order, after one record at index 0.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].DisplayName(), "Adams, Test");
    EXPECT_EQ(records[1].Categories(), "*") << "no T mark";
    EXPECT_EQ(records[2].DisplayName(), "Jones, Mary");
    EXPECT_EQ(records[2].Categories(), "*");
    EXPECT_EQ(records[2].EnvelopeTagline(), "");
}

TEST_F(DrakeScreenTest, CopyingTheSameClientsAgainSkipsTheEntriesAlreadyThere) {
    WriteExportList(kThree);
    auto screen = Open();
    screen->show();
    auto* list = screen->findChild<QListWidget*>("lstNames");
    // Highlights exactly the given rows, accepts the category screen unchanged and returns the
    // completion message.
    const auto copy = [&](const std::vector<int>& rows) {
        list->clearSelection();
        for (int row : rows) list->item(row)->setSelected(true);
        ModalScreen cats([](QWidget* s) { s->findChild<QPushButton*>("cmdOK")->click(); });
        t.messages.Answer(MsgAnswer::Ok);
        Child<QAction>(screen.get(), "mnuCopy")->trigger();
        return t.messages.shown().back();
    };
    // Adams and Jones, then all three: Smith alone is new.
    EXPECT_EQ(copy({0, 1}).text, "Copied 2 entries to Address Database");
    // All three rows after Adams and Jones: only Smith is new, and the message adds a line for the
    // two skipped entries.
    EXPECT_EQ(
        copy({0, 1, 2}),
        (Message{"Copied 1 entry to Address Database\r\n\r\n2 entries were already in the Address Database "
                 "and were not copied again.",
                 "Copy Completed", MsgButtons::Ok, MsgIcon::Information}));
    // Copying Smith alone again copies nothing, and one skipped entry takes the singular "entry
    // was".
    EXPECT_EQ(copy({2}).text,
              "Copied 0 entries to Address Database\r\n\r\n1 entry was already in the Address "
              "Database and was not copied again.");

    // The same name at another address is another entry; one that another
    // workstation added meanwhile is there already.
    WriteExportList(Line("JOHN", "SMITH", "123456789", "9 NEW RD") + Line("ROSA", "DIAZ", "555443333"));
    // Refresh reads the rewritten list, now sorted as Diaz, Smith.
    Child<QAction>(screen.get(), "mnuRefresh")->trigger();
    ASSERT_EQ(Items(*screen), (QStringList{"Diaz, Rosa", "Smith, John"}));
    // A second store on the same files stands for another workstation. It appends Diaz at the
    // address that the export line gives by default, and must return a non-zero value.
    AddressStore other{t.files, reactions};
    ASSERT_NE(
        other.AppendRecord("Diaz, Rosa", "ROSA DIAZ\r\n12 ELM ST\r\nSPRINGFIELD IL 62701", "62701", "", "B"),
        0);
    // The copy sees Diaz as already stored even though this store did not add it, while Smith at 9
    // NEW RD differs by address and is copied.
    EXPECT_EQ(copy({0, 1}).text,
              "Copied 1 entry to Address Database\r\n\r\n1 entry was already in the Address "
              "Database and was not copied again.");

    // After reloading, the stored order is the first three copies, the other store's Diaz, then
    // the new Smith; section 1 of the CRLF-split address is the street.
    ASSERT_TRUE(store.LoadAllRecords());
    QStringList stored;
    for (size_t n = 1; n < store.LoadedRecords().size(); ++n)
        stored << store.LoadedRecords()[n].DisplayName() + " / " +
                      store.LoadedRecords()[n].FullAddress().section("\r\n", 1, 1);
    EXPECT_EQ(stored,
              (QStringList{"Adams, Test / 5 OAK ST", "Jones, Mary / 1 SMITHY LN", "Smith, John / 12 ELM ST",
                           "Diaz, Rosa / 12 ELM ST", "Smith, John / 9 NEW RD"}));
}

TEST_F(DrakeScreenTest, ExportHandsTheHighlightedEntriesToTheExportRoutine) {
    WriteExportList(kThree);
    std::vector<AddressRecord> exported;
    auto screen = Open([&](const std::vector<AddressRecord>& records) { exported = records; });
    screen->show();
    auto* list = screen->findChild<QListWidget*>("lstNames");
    // Row 1 and the current row 0 reach the routine as two records in list order.
    list->item(1)->setSelected(true);
    ASSERT_TRUE(Child<QAction>(screen.get(), "mnuExport")->isEnabled());
    Child<QAction>(screen.get(), "mnuExport")->trigger();
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(exported[0].DisplayName(), "Adams, Test");
    EXPECT_EQ(exported[1].DisplayName(), "Jones, Mary");
}

TEST_F(DrakeScreenTest, AddressCaseChangesTheAddressesAndDrakeDefaultReloadsKeepingTheCurrentEntry) {
    WriteExportList(kThree);
    auto screen = Open();
    screen->show();
    auto* list = screen->findChild<QListWidget*>("lstNames");
    auto* address = Child<QPlainTextEdit>(screen.get(), "txtAddr");
    list->setCurrentRow(2); // Smith, John
    // Proper case rewrites the address text and stores 2 in settings.DrakeCase, while the list
    // names keep their own case.
    Child<QAction>(screen.get(), "mnuCaseProper")->trigger();
    EXPECT_EQ(address->toPlainText(), "John Smith\n12 Elm St\nSpringfield IL 62701");
    EXPECT_EQ(list->currentItem()->text(), "Smith, John") << "the current entry stays, its name unchanged";
    EXPECT_EQ(settings.DrakeCase, 2);
    Child<QAction>(screen.get(), "mnuCaseUpper")->trigger();
    EXPECT_EQ(address->toPlainText(), "JOHN SMITH\n12 ELM ST\nSPRINGFIELD IL 62701");
    Child<QAction>(screen.get(), "mnuCaseProper")->trigger();
    // Default reads the clients from Drake again, then finds the current entry by a name
    // comparison that ignores case, so Smith stays current and is the only highlighted row.
    Child<QAction>(screen.get(), "mnuCaseDefault")->trigger();
    EXPECT_EQ(list->currentItem()->text(), "Smith, John") << "equal apart from case: still current";
    EXPECT_EQ(address->toPlainText(), "JOHN SMITH\n12 ELM ST\nSPRINGFIELD IL 62701") << "read again from Drake";
    EXPECT_EQ(list->selectedItems().size(), 1);
}

TEST_F(DrakeScreenTest, TextSizeStepsByTwoWithinNineToSeventeen) {
    WriteExportList(kThree);
    settings.ListFontSize = 16; // stored even: raised to 17
    auto screen = Open();
    screen->show();
    EXPECT_EQ(settings.ListFontSize, 17);
    Child<QAction>(screen.get(), "mnuBigger")->trigger();
    EXPECT_EQ(settings.ListFontSize, 17);
    // Smaller steps down by two, checks the matching size item and sets the list font.
    Child<QAction>(screen.get(), "mnuSmaller")->trigger();
    EXPECT_EQ(settings.ListFontSize, 15);
    EXPECT_TRUE(Child<QAction>(screen.get(), "mnuSize15")->isChecked());
    EXPECT_EQ(screen->findChild<QListWidget*>("lstNames")->font().pointSize(), 15);
    Child<QAction>(screen.get(), "mnuSize9")->trigger();
    Child<QAction>(screen.get(), "mnuSmaller")->trigger();
    EXPECT_EQ(settings.ListFontSize, 9);
}

TEST_F(DrakeScreenTest, AnotherTaxYearReloadsAndIsKept) {
    WriteExportList(kThree);
    auto screen = Open();
    screen->show();
    auto* years = Child<QComboBox>(screen.get(), "cboDrakeYear");
    EXPECT_EQ(years->currentText(), "2024");
    EXPECT_EQ(years->itemText(years->count() - 1), "2024");
    t.messages.Answer(MsgAnswer::Ok);
    // No DRAKE23 folder was written, so the reload fails with an error message and no entries, yet
    // the chosen year is still saved.
    years->setCurrentText("2023");
    // setCurrentText does not emit activated, which Qt sends only for a user's choice, so the test
    // emits it to run the screen's handler.
    emit years->activated(years->currentIndex());
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Error Reading Export List");
    EXPECT_EQ(screen->windowTitle(), "Select Drake Tax Client from 2023 Export List - 0 Entries");
    EXPECT_EQ(settings.DrakeYear, "2023");
}

TEST_F(DrakeScreenTest, TheCaptionNamesTheYearBeingLoaded) {
    settings.DrakeYear = "2022";
    WriteExportList(kThree, "DRAKE22");
    // DRAKE22 gets three lines and the default DRAKE24 gets one, so the counts in the two years'
    // captions differ.
    WriteExportList(Line("JOHN", "SMITH", "123456789"));
    auto screen = Open();
    screen->yieldMilliseconds = 0;
    screen->show();
    EXPECT_EQ(screen->windowTitle(), "Select Drake Tax Client from 2022 Export List - 3 Entries");
    // Seen from inside the load, at its first turn of the event loop.
    QString during;
    bool loading = false;
    // Queued before the change of year, this runs at the load's first turn of the event loop and
    // samples the caption and the loading button.
    QMetaObject::invokeMethod(
        screen.get(),
        [&] {
            during = screen->windowTitle();
            loading = screen->findChild<QPushButton*>("cmdLoading")->isVisible();
        },
        Qt::QueuedConnection);
    auto* years = Child<QComboBox>(screen.get(), "cboDrakeYear");
    years->setCurrentText("2024");
    emit years->activated(years->currentIndex());
    EXPECT_TRUE(loading);
    // During the load the caption names the new year but carries no count yet.
    EXPECT_EQ(during, "Select Drake Tax Client from 2024 Export List");
    EXPECT_EQ(screen->windowTitle(), "Select Drake Tax Client from 2024 Export List - 1 Entry");
}

TEST(VisibleClients, SearchTextInAddressOrListTextIgnoringCase) {
    // The fourth argument marks the client as a test return, as the last case shows, and the fifth
    // is the list text.
    const auto client = drake::DrakeClient::Make("Garc\u00eda, Jos\u00e9", "JOS\u00c9 GARC\u00cdA\r\n1 SMITH ST\r\nAUSTIN TX",
                                                 "", true, "Garcia Jose Long Caption");
    const struct {
        const char* text;
        bool on;
        bool ignoreTest;
        bool shown;
    } cases[] = {
        {"smith", true, false, true},         // address, other case
        {"long caption", true, false, true},  // list text only
        {"jos\u00e9", true, false, true},     // accented letters fold too
        {"tx  ", true, false, false},         // the field's padding is not text
        {"jones", true, false, false},
        {"jones", false, false, true},        // filter off
        {"   ", true, false, true},           // blank text: no filter
        {"smith", true, true, false},         // a test return, hidden
    };
    // The filter options are given in the order: on, search text, ignore test returns.
    for (const auto& c : cases)
        EXPECT_EQ(drake::PassesFilter(client, {c.on, QString::fromUtf8(c.text), c.ignoreTest}), c.shown) << c.text;
}

TEST(VisibleClients, TheLimitCountsShownEntriesAndTheRestAreSorted) {
    drake::DrakeClientList list;
    // Entries are numbered from 1 in append order: b is 1, A is 2, c is 3 and a is 4.
    for (const char* name : {"b", "A", "c", "a"}) list.Append(drake::DrakeClient::Make(name, "x", "", false, name));
    const auto visible = drake::VisibleEntries(list, {});
    // Sorted ignoring case, A and a tie and keep entry order, which gives 2 and 4, then b's 1 and
    // c's 3.
    EXPECT_EQ(visible.entries, (std::vector<int>{2, 4, 1, 3})) << "case ignored, entry order among equals";
    EXPECT_FALSE(visible.limitReached);
    EXPECT_EQ(drake::CountedCaption("Select from 2024 Federal/State Filing Addresses", 1),
              "Select from 2024 Federal/State Filing Addresses - 1 Entry");
}

} // namespace

namespace {

// The main window with drive C mapped and the three-client export list in DRAKE24; its Drake seam
// opens the real selection screen on the fixture's store with no category table.
class DrakeButtonsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        t.drives->SetDrive('C', drive.path());
        QDir().mkpath(drive.path() + "/DRAKE24/Export");
        QFile file(drive.path() + "/DRAKE24/Export/CLIENT.TXT");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kThree);
        file.close();
        // The settings are filled after Open(), because the seam reads them only when a Drake
        // button is pressed.
        w = Open();
        mainSettings.DrakePFDir = "C:\\DRAKE#\\PF";
        mainSettings.DrakeFTDir = "C:\\DRAKE#\\FT";
        mainSettings.DrakeYear = "2024";
        // listSource is passed by reference, so the screen can change the source that the window
        // keeps.
        w->seams.selectDrakeClients = [this](int, int& listSource) {
            return SelectDrakeClients({t.services, mainSettings, 2024, nullptr, &store, nullptr, {}, {}},
                                      listSource, w.get());
        };
    }
    QTemporaryDir drive;
    std::unique_ptr<frmMain> w;
};

TEST_F(DrakeButtonsTest, OneEntryFillsTheBoxAndTheSourceIsKept) {
    // Source 1 is the export list, and it must still be 1 afterwards.
    mainSettings.DrakeMailList = 1;
    ModalScreen screen([](QWidget* s) {
        auto* list = s->findChild<QListWidget*>("lstNames");
        list->setCurrentRow(2); // Smith, John
        s->findChild<QPushButton*>("cmdOK")->click();
    });
    Child<QPushButton>(w.get(), "cmdDrake2")->click();
    EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "txtAddr2")->toPlainText(), "JOHN SMITH\n12 ELM ST\nSPRINGFIELD IL 62701");
    EXPECT_EQ(mainSettings.DrakeMailList, 1);
}

TEST_F(DrakeButtonsTest, SeveralEntriesBecomeAMultipleSelectionAndCancelChangesNothing) {
    mainSettings.DrakeRetList = 1;
    auto* box = Child<QPlainTextEdit>(w.get(), "txtAddr1");
    box->setPlainText("kept");
    {
        ModalScreen cancel([](QWidget* s) { s->findChild<QPushButton*>("cmdCancel")->click(); });
        Child<QPushButton>(w.get(), "cmdDrake1")->click();
    }
    EXPECT_EQ(box->toPlainText(), "kept");
    {
        ModalScreen screen([](QWidget* s) {
            s->findChild<QAction*>("mnuSelectAll")->trigger();
            s->findChild<QPushButton*>("cmdOK")->click();
        });
        Child<QPushButton>(w.get(), "cmdDrake1")->click();
    }
    // Several entries replace the box text, and the box's tooltip lists their names in list order.
    EXPECT_NE(box->toPlainText(), "kept");
    EXPECT_EQ(box->toolTip(), "Adams, Test\nJones, Mary\nSmith, John") << "the names of the chosen entries";
}

} // namespace

namespace {

TEST_F(DrakeScreenTest, HighlightedClientsGoThroughTheDatabaseScreensExport) {
    // The export list's reader drops quotes, so the doubling of a quote is the
    // export routine's own test; here the clients reach that routine whole.
    WriteExportList(Line("JOHN", "SMITH", "123456789", "12 \"B\" ELM ST") + Line("MARY", "JONES", "987654321"));
    // Declared before Open so the export lambda can pass screen.get() as the parent; the lambda is
    // called only after the assignment.
    std::unique_ptr<frmDrake> screen;
    screen = Open([&](const std::vector<AddressRecord>& chosen) {
        ExportToCsvFile(t.services, screen.get(), [&chosen] {
            ExportEntries entries;
            entries.count = qsizetype(chosen.size());
            // at returns references into chosen, which stay valid only while the routine runs
            // inside this call.
            entries.at = [&chosen](qsizetype i) -> const AddressRecord& { return chosen[size_t(i)]; };
            return entries;
        });
    });
    // Shown without its modality: the export dialog is the one modal screen here.
    screen->setModal(false);
    screen->show();
    auto* list = Child<QListWidget>(screen.get(), "lstNames");
    list->item(1)->setSelected(true); // Smith, with Jones current
    const QString path = t.dir() + "/clients.csv";
    t.messages.Answer(MsgAnswer::Ok);
    {
        ModalScreen dialog([&](QWidget* d) {
            d->findChild<QLineEdit*>("txtExportFile")->setText(path);
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        Child<QAction>(screen.get(), "mnuExport")->trigger();
    }
    ASSERT_FALSE(t.messages.shown().empty());
    EXPECT_EQ(t.messages.shown().back().title, "Export Completed");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    // Records end in CRLF, the address keeps LF line breaks inside its quotes, the quotes around B
    // are gone, and Jones comes before Smith in list order; POSTNET_BARCODE holds the ZIP.
    EXPECT_EQ(csv, "\"DISPLAY_NAME\",\"FULL_ADDRESS\",\"POSTNET_BARCODE\",\"ENV_TAGLINE\",\"CATEGORY\"\r\n"
                   "\"Jones, Mary\",\"MARY JONES\n12 ELM ST\nSPRINGFIELD IL 62701\",\"62701\",\"\",\"\"\r\n"
                   "\"Smith, John\",\"JOHN SMITH\n12 B ELM ST\nSPRINGFIELD IL 62701\",\"62701\",\"\",\"\"\r\n");
}

} // namespace
