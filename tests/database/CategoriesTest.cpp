/*
 * Tests the category table (26 letter descriptions loaded from and saved to Envelope.cat, with its
 * legend and its set of defined letters), the helpers that normalise, match and change category
 * strings, bulk categorizing of address entries with conflict detection, the category dialogs and
 * the filtering and searching of loaded records. The fixture points the database folder at a
 * temporary directory, empties the table and leaves one blank-lines record loaded at index 0, so
 * appended entries are numbered from 1. Entries writes, reloads and opens the guard in that order
 * before any categorizing.
 */
#include "database/Categories.h"
#include "database/Database.h"
#include "database/RecordFilter.h"
#include "database/screens/DatabasePrompts.h"
#include "database/screens/frmCatDefine.h"
#include "database/screens/frmCategorize.h"
#include "database/screens/frmEditConflict.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace categories;

namespace {

// The legend joins the words of a description with non-breaking spaces, so expected texts need
// this character.
const QChar kNbsp(0xA0);

class CategoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.SetDatabaseFolder(t.dir());
        table.Descriptions().fill(QString());
        table.RebuildLegend();
        // Index 0 of the loaded records is always the blank-lines entry, which no filter shows and
        // categorizing never touches.
        store.LoadedRecords().assign(1, AddressRecord::BlankLines());
    }
    QString catPath() const { return t.dir() + "/Envelope.cat"; }
    QString datPath() const { return t.dir() + "/Envelope.dat"; }
    void WriteFile(const QString& path, const QByteArray& data) { ASSERT_TRUE(WriteBytes(path, data)); }
    QByteArray ReadFile(const QString& path) { return ReadBytes(path); }
    // Entries 1..n with the given category texts, in the file and loaded.
    void Entries(const QStringList& cats) {
        for (int i = 0; i < cats.size(); ++i)
            ASSERT_EQ(store.AppendRecord(QString("E%1").arg(i + 1), "addr", "", "", cats[i]), i + 1);
        ASSERT_TRUE(store.LoadAllRecords());
        ASSERT_TRUE(guard.Open(store)) << "as the database screen does";
    }
    // Reads the entry back from the file, not the loaded copy, so the tests see what was really
    // written.
    QString FileCategories(int n) {
        AddressRecord r;
        store.ReadRecord(n, r);
        return r.Categories();
    }
    TestServices t;
    CategoryTable table;
    PromptingStoreReactions reactions{t.services};
    AddressStore store{t.files, reactions};
    DatabaseGuard guard;
};

// Counts how often a conflict was raised and always keeps the local version.
class KeepMine : public ConflictChooser {
public:
    int asked = 0;
    Choice Choose(const AddressRecord&, const AddressRecord&) override {
        ++asked;
        return KeepMine::Choice::KeepMine;
    }
};

} // namespace

TEST_F(CategoriesTest, MissingFileGivesNothingDefined) {
    // Loading replaces every description, so a value left from before is cleared even when the
    // file is missing.
    table.Descriptions()[0] = "stale";
    table.LoadCategories(catPath());
    for (const QString& d : table.Descriptions()) EXPECT_TRUE(d.isEmpty());
    EXPECT_EQ(table.Legend(), "");
    // "*" is always in the defined set, even with no letter defined.
    EXPECT_EQ(table.DefinedSet(), "*");
}

TEST_F(CategoriesTest, FileLinesLegendAndDefinedSet) {
    // Descriptions keep their spaces as written; blank or space-only lines leave that letter
    // undefined.
    WriteFile(catPath(), " Local  Clients \r\n\r\nTax Preparers\r\n   \r\n");
    table.LoadCategories(catPath());
    EXPECT_EQ(table.Descriptions()[0], " Local  Clients ");
    EXPECT_EQ(table.Descriptions()[2], "Tax Preparers");
    // The legend trims each description, turns inner spaces into non-breaking ones and separates
    // entries with three spaces, so " Local  Clients " becomes "A=Local" followed by two
    // non-breaking spaces and "Clients".
    EXPECT_EQ(table.Legend(), QString("A=Local") + kNbsp + kNbsp + "Clients   C=Tax" + kNbsp + "Preparers");
    EXPECT_EQ(table.DefinedSet(), "*AC");
}

TEST_F(CategoriesTest, TruncatedAndOverlongFiles) {
    // A last line without CR LF is still read.
    WriteFile(catPath(), "Clients\r\nVendors"); // cut short, last line without CR LF
    table.LoadCategories(catPath());
    EXPECT_EQ(table.Descriptions()[1], "Vendors");
    EXPECT_EQ(table.DefinedSet(), "*AB");

    QByteArray many;
    for (int i = 0; i < 30; ++i)
        many += "Line " + QByteArray::number(i) + " with a description longer than twenty\r\n";
    WriteFile(catPath(), many);
    // Only the first 26 lines are used, for A to Z, and descriptions longer than the 20 characters
    // the dialog allows are kept whole on load.
    table.LoadCategories(catPath());
    EXPECT_EQ(table.Descriptions()[25], "Line 25 with a description longer than twenty");
    EXPECT_EQ(table.DefinedSet(), "*ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    // A sparse 4 GB file: its first lines count, the rest is never read.
    WriteFile(catPath(), "Clients\r\n");
    QFile huge(catPath());
    // Grows the file to 4 GiB without writing data, so the part after "Clients" reads as zero
    // bytes.
    ASSERT_TRUE(huge.resize(qint64(4) << 30));
    table.LoadCategories(catPath());
    EXPECT_EQ(table.Descriptions()[0], "Clients");
    // Reading stops at kMaxCategoryFileRead, so the second description cannot be longer than that.
    EXPECT_LT(table.Descriptions()[1].size(), categories::kMaxCategoryFileRead) << "read no further";
}

TEST_F(CategoriesTest, SaveWritesAll26Lines) {
    table.Descriptions()[0] = "Clients";
    table.Descriptions()[25] = "Zoning";
    ASSERT_TRUE(table.SaveCategories(catPath()));
    // Each of the 26 descriptions is written as one CR LF line, empty ones as blank lines.
    EXPECT_EQ(ReadFile(catPath()), "Clients\r\n" + QByteArray("\r\n").repeated(24) + "Zoning\r\n");
    table.Descriptions()[25] = "";
    ASSERT_TRUE(table.SaveCategories(catPath()));
    EXPECT_EQ(ReadFile(catPath()), "Clients\r\n" + QByteArray("\r\n").repeated(25))
        << "shorter content replaces the file";
}

TEST_F(CategoriesTest, FailedSaveKeepsTheOldFile) {
    WriteFile(catPath(), "Clients\r\nVendors\r\n");
    table.Descriptions()[0] = "Tax Clients";
    {
        // The limit lasts only for this block, so the ReadFile below is not affected by it.
        const FileSizeLimit fullDisk(16);
        EXPECT_FALSE(table.SaveCategories(catPath()));
    }
    EXPECT_EQ(ReadFile(catPath()), "Clients\r\nVendors\r\n");
    // Neither a partial file nor any leftover file beside Envelope.cat remains after the failed
    // save.
    EXPECT_EQ(QDir(t.dir()).entryList({"Envelope.cat*"}, QDir::Files), QStringList{"Envelope.cat"});
}

TEST_F(CategoriesTest, LegendTrimsSpacesOnly) {
    table.Descriptions()[0] = QString("  \tClients") + kNbsp + " ";
    table.Descriptions()[1] = "\t";
    table.RebuildLegend();
    // Only ordinary spaces are trimmed: leading tabs and a trailing non-breaking space stay, and a
    // tab-only description counts as defined.
    EXPECT_EQ(table.Legend(), QString("A=\tClients") + kNbsp + "   B=\t");
    EXPECT_EQ(table.DefinedSet(), "*AB");
}

TEST(Categories, Normalise) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"ba*b1 c", "*ABC"}, {"zz", "Z"},      {"", ""},
                 {"**", "*"},         {"q-w,e", "EQW"}, {"\xc3\x9f", ""}, // "ß" does not become "SS"
                 {"\xef\xac\x80", ""}};                                   // nor "ﬀ" "FF"
    // Normalising uppercases ASCII letters, keeps "*", drops every other character and duplicates,
    // and sorts with "*" first, so "ba*b1 c" gives "*ABC".
    for (const auto& c : cases) EXPECT_EQ(NormaliseCategories(c.in), c.out) << c.in;
}

TEST(Categories, Matches) {
    const struct {
        const char* entry;
        const char* filter;
        bool matches;
    } cases[] = {
        {"A", "AC", true},   {"BC", "AC", true},  {"*", "AC", true},    {"B", "AC", false},
        {"", "AC", false},   {"", "", true},      {"*", "", true},      {"A", "", false},
        {"A   ", "", false}, {"     ", "", true}, {"AB", " AB ", true},
    };
    // An entry matches when it shares a letter with the filter or holds "*"; an empty filter
    // matches entries with no letters at all and entries holding "*", and spaces in either text
    // are ignored.
    for (const auto& c : cases)
        EXPECT_EQ(CategoryMatches(QString(c.entry), QString(c.filter)), c.matches)
            << c.entry << " / " << c.filter;
}

TEST(Categories, ChangedCategories) {
    const struct {
        const char* entry;
        const char* text;
        CategorizeMode mode;
        const char* result;
    } cases[] = {
        {"AB", "C", CategorizeMode::Add, "ABC"},    {"*AB", "A", CategorizeMode::Remove, "*B"},
        {"AB", "D", CategorizeMode::SetExact, "D"}, {"*ABCDEFGHI", "J", CategorizeMode::Add, "*ABCDEFGHI"},
        {"", "*", CategorizeMode::Add, "*"},
    };
    // Add merges letters, Remove takes them out and SetExact replaces the set; the result never
    // goes past ten characters, so adding J to "*ABCDEFGHI" leaves it as it was.
    for (const auto& c : cases)
        EXPECT_EQ(ChangedCategories(c.entry, c.text, c.mode), c.result) << c.entry << "+" << c.text;
}

TEST_F(CategoriesTest, CategorizingWritesOnlyChangedEntries) {
    Entries({"AB", "C", "*AB"});
    KeepMine chooser;
    // Index 0 is the blank-lines entry; it is passed on purpose to show it is skipped.
    ASSERT_TRUE(CategorizeEntries(store, guard, {0, 1, 2, 3}, "C", CategorizeMode::Add, chooser));
    EXPECT_EQ(FileCategories(1), "ABC");
    EXPECT_EQ(FileCategories(2), "C");
    EXPECT_EQ(FileCategories(3), "*ABC");
    EXPECT_EQ(store.LoadedRecords()[0], AddressRecord::BlankLines()) << "the blank-lines entry is left alone";
    EXPECT_EQ(chooser.asked, 0);

    // Nothing changes: nothing is read or written, so a vanished file stays vanished.
    QFile::remove(datPath());
    // Every entry already has C, and an empty SetExact text changes nothing either, so with the
    // data file deleted no write recreates it.
    ASSERT_TRUE(CategorizeEntries(store, guard, {1, 2, 3}, "C", CategorizeMode::Add, chooser));
    EXPECT_FALSE(QFile::exists(datPath()));
    ASSERT_TRUE(CategorizeEntries(store, guard, {1, 2}, "", CategorizeMode::SetExact, chooser));
    EXPECT_FALSE(QFile::exists(datPath()));
}

TEST_F(CategoriesTest, CategorizingDetectsAnotherWorkstationsChange) {
    Entries({"A", "B"});
    // Another workstation edits entry 2 after our screen loaded it.
    ASSERT_TRUE(
        store.WriteRecord(guard, 2, AddressRecord::FromFields("E2", "changed elsewhere", "", "", "B")));
    KeepMine chooser;
    ASSERT_TRUE(CategorizeEntries(store, guard, {1, 2}, "Z", CategorizeMode::Add, chooser));
    // The file no longer matches the loaded copy, so the chooser is asked once, for entry 2 alone.
    EXPECT_EQ(chooser.asked, 1);
    AddressRecord r;
    store.ReadRecord(2, r);
    EXPECT_EQ(r.FullAddress(), "addr") << "the user kept their own version";
    // The kept local version still gets the new letter: "B" plus "Z" gives "BZ".
    EXPECT_EQ(r.Categories(), "BZ");
}

TEST_F(CategoriesTest, frmCatDefineStoresAsTypedAndOkWritesTheFile) {
    frmCatDefine dialog(table, catPath());
    EXPECT_EQ(dialog.windowTitle(), "Category Definitions");
    auto* boxA = dialog.findChild<QLineEdit*>("txtCatA");
    ASSERT_NE(boxA, nullptr);
    EXPECT_EQ(boxA->maxLength(), 20);
    QTest::keyClicks(boxA, "Tax Clients");
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtCatN"), "Notaries");
    // Typing updates the table at once, long before the dialog writes any file.
    EXPECT_EQ(table.Descriptions()[0], "Tax Clients");
    EXPECT_EQ(table.DefinedSet(), "*AN");
    EXPECT_EQ(dialog.findChild<QLabel*>("lblSample")->toolTip(),
              QString("A=Tax") + kNbsp + "Clients   N=Notaries");
    EXPECT_FALSE(QFile::exists(catPath()));
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape); // Esc presses OK
    EXPECT_FALSE(dialog.isVisible());
    const QByteArray data = ReadFile(catPath());
    // All 26 lines are written, defined or not.
    EXPECT_EQ(data.count("\r\n"), 26);
    EXPECT_TRUE(data.startsWith("Tax Clients\r\n"));
}

TEST_F(CategoriesTest, frmCategorizeForOneAndForSeveralEntries) {
    Entries({"AB", "C", ""});
    table.Descriptions()[0] = "Clients";
    table.Descriptions()[2] = " Vendors ";
    table.RebuildLegend();
    KeepMine chooser;
    {
        frmCategorize one(store, guard, table, {2}, chooser);
        EXPECT_EQ(one.windowTitle(), "Specify Categories for E2");
        // With a single entry only replacing its set is possible, and the box starts with that
        // entry's categories.
        EXPECT_FALSE(one.findChild<QRadioButton*>("optAdd")->isEnabled());
        EXPECT_FALSE(one.findChild<QRadioButton*>("optRemove")->isEnabled());
        EXPECT_TRUE(one.findChild<QRadioButton*>("optSet")->isChecked());
        EXPECT_EQ(one.findChild<QLineEdit*>("txtCategories")->text(), "C");
        auto* list = one.findChild<QListWidget*>("lstCategories");
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        // The listing has a heading, a blank line, one line for each defined letter with its
        // trimmed description and a closing "* = Always" line.
        EXPECT_EQ(lines, (QStringList{"Category Listing:", "", "A = Clients", "C = Vendors", "* = Always"}));
        // Double-clicking toggles the line's letter in the box.
        emit list->itemDoubleClicked(list->item(2));
        EXPECT_EQ(one.findChild<QLineEdit*>("txtCategories")->text(), "AC");
        emit list->itemDoubleClicked(list->item(3));
        emit list->itemDoubleClicked(list->item(0)); // the heading does nothing
        EXPECT_EQ(one.findChild<QLineEdit*>("txtCategories")->text(), "A");
        one.findChild<QPushButton*>("cmdOK")->click();
    }
    EXPECT_EQ(FileCategories(2), "A");
    {
        frmCategorize several(store, guard, table, {1, 2, 3}, chooser);
        EXPECT_EQ(several.windowTitle(), "Categorize Multiple Entries");
        auto* box = several.findChild<QLineEdit*>("txtCategories");
        EXPECT_EQ(box->text(), "");
        QTest::keyClicks(box, "b*b");
        // The box normalises as it is typed, so "b*b" becomes "*B".
        EXPECT_EQ(box->text(), "*B");
        several.findChild<QRadioButton*>("optRemove")->setChecked(true);
        // Removing "*B" from entries 1 to 3 turns "AB" into "A", leaves "A" and leaves the empty
        // entry empty.
        several.findChild<QPushButton*>("cmdOK")->click();
    }
    EXPECT_EQ(FileCategories(1), "A");
    EXPECT_EQ(FileCategories(3), "");
    {
        frmCategorize cancelled(store, guard, table, {1, 2, 3}, chooser);
        QTest::keyClicks(cancelled.findChild<QLineEdit*>("txtCategories"), "Q");
        cancelled.findChild<QPushButton*>("cmdCancel")->click();
    }
    // Cancel writes nothing, even after the box was changed.
    EXPECT_EQ(FileCategories(1), "A");
}

TEST_F(CategoriesTest, frmEditConflictChoices) {
    const AddressRecord mine = AddressRecord::FromFields("Mine", "Mine\r\nStreet", "12345", "tag", "*A");
    const AddressRecord other = AddressRecord::FromFields("Other", "Other", "", "", "B");
    for (int choice : {0, 1}) {
        frmEditConflict dialog(mine, other);
        EXPECT_EQ(dialog.windowTitle(), "Simultaneous-Edit Conflict");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtYours0")->text().trimmed(), "Mine");
        // Both sides are shown padded to field width, hence the trimming; CR LF appears as a plain
        // line feed in the multi-line box.
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("txtYours1")->toPlainText().trimmed(), "Mine\nStreet");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtOther4")->text(), "B         ") << "shown at full width";
        EXPECT_TRUE(dialog.findChild<QLineEdit*>("txtOther0")->isReadOnly());
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "only the two buttons close it";
        // Button cmdKeep0 sets Chosen to 0 and cmdKeep1 sets it to 1.
        dialog.findChild<QPushButton*>(QString("cmdKeep%1").arg(choice))->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Chosen, choice);
    }
}

TEST_F(CategoriesTest, FilteringTheLoadedTable) {
    Entries({"A", "BC", "*", "B", "", "A"});
    ASSERT_TRUE(store.WriteRecord(guard, 6, AddressRecord::Deleted()));
    ASSERT_TRUE(store.WriteRecord(
        guard, 4, AddressRecord::FromFields("E4", "Jo\r\n123 MAIN ST\r\nAnytown", "", "", "B")));
    // Reloads so the filter sees the deleted entry 6 and the new address of entry 4.
    ASSERT_TRUE(store.LoadAllRecords());
    const struct {
        RecordFilter filter;
        std::vector<int> shown;
    } cases[] = {
        {{}, {1, 2, 3, 4, 5}},
        {{true, "AC", false, ""}, {1, 2, 3}},
        {{true, "", false, ""}, {3, 5}},
        {{false, "", true, "main st"}, {4}},
        {{false, "", true, "   "}, {1, 2, 3, 4, 5}}, // a blank search shows everything
        {{true, "A", true, "ADDR"}, {1, 3}},
        {{false, "", false, "main st"}, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterRecords(store.LoadedRecords(), c.filter), c.shown)
            << c.filter.categoryOn << c.filter.categoryText.toStdString() << c.filter.searchOn
            << c.filter.searchText.toStdString();
}

// Searching ignores case for accented letters, so "JOSÉ" finds "José", but does not strip accents
// or expand ß, so "JOSE" and "strasse" find nothing.
TEST(FieldSearch, FoldsWindows1252Letters) {
    const AddressRecord r = AddressRecord::FromFields(
        "x", QString::fromUtf8("Jos\u00e9 \u0161imon\r\nSTRA\u00dfE 5"), "", "", "");
    for (const char* text : {"JOS\u00c9", "jos\u00e9", "\u0160IMON", "stra\u00dfe", "e 5"})
        EXPECT_TRUE(FieldSearch(QString::fromUtf8(text)).FoundIn(r, RecordField::FullAddress)) << text;
    for (const char* text : {"JOSE", "strasse", "x"})
        EXPECT_FALSE(FieldSearch(QString::fromUtf8(text)).FoundIn(r, RecordField::FullAddress)) << text;
    // Only the field asked for is searched: "x" is the display name, not part of the address.
    EXPECT_TRUE(FieldSearch("x").FoundIn(r, RecordField::DisplayName));

    // Text no record can hold matches nothing; a real question mark still matches.
    const AddressRecord asked = AddressRecord::FromFields("q", "Who? 1 Main St", "", "", "*");
    EXPECT_FALSE(FieldSearch(QString::fromUtf8("\u03a9")).FoundIn(asked, RecordField::FullAddress));
    EXPECT_FALSE(FieldSearch(QString::fromUtf8("Who\u03a9")).FoundIn(asked, RecordField::FullAddress));
    EXPECT_TRUE(FieldSearch("who?").FoundIn(asked, RecordField::FullAddress));
    // With such a search the filter returns nothing at all, not even the blank-lines entry.
    EXPECT_TRUE(
        FilterRecords({AddressRecord::BlankLines(), asked}, {false, "", true, QString::fromUtf8("\u03a9")})
            .empty());
}
