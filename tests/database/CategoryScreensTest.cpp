// The category definitions dialog and the categorize dialog.
#include "database/Categories.h"
#include "database/screens/DatabasePrompts.h"
#include "database/screens/frmCatDefine.h"
#include "database/screens/frmCategorize.h"
#include "support/TestFiles.h"
#include "support/TestServices.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace categories;

namespace {

const QChar kNbsp(0xA0);

// Each test gets a fresh temporary folder set as the database folder, a category table with every
// description cleared, and an address store whose reactions prompt through the test services.
// Members are built in declaration order, so t must stay above reactions and store, which take its
// services and files.
class CategoryScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.SetDatabaseFolder(t.dir());
        // Descriptions are changed directly here, so the legend must be rebuilt from them; a test
        // that edits Descriptions() itself calls RebuildLegend again before opening a dialog.
        table.Descriptions().fill(QString());
        table.RebuildLegend();
    }
    // The dialog is given this path, and the first test checks the file appears there only once
    // the dialog closes.
    QString catPath() const { return t.dir() + "/Envelope.cat"; }
    QByteArray ReadFile(const QString& path) { return ReadBytes(path); }
    // Entries 1..n with the given category texts, in the file and loaded.
    void Entries(const QStringList& cats) {
        for (int i = 0; i < cats.size(); ++i)
            ASSERT_EQ(store.AppendRecord(QString("E%1").arg(i + 1), "addr", "", "", cats[i]), i + 1);
        ASSERT_TRUE(store.LoadAllRecords());
        ASSERT_TRUE(guard.Open(store)) << "as the database screen does";
    }
    // Reads record n back from the file rather than from the loaded copy, so the checks see what
    // the dialog actually wrote.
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

// A conflict chooser that always keeps the local version and counts how many times it was asked.
class KeepMine : public ConflictChooser {
public:
    int asked = 0;
    Choice Choose(const AddressRecord&, const AddressRecord&) override {
        ++asked;
        return KeepMine::Choice::KeepMine;
    }
};

} // namespace

TEST_F(CategoryScreensTest, frmCatDefineStoresAsTypedAndOkWritesTheFile) {
    frmCatDefine dialog(table, catPath());
    EXPECT_EQ(dialog.windowTitle(), "Category Definitions");
    auto* boxA = dialog.findChild<QLineEdit*>("txtCatA");
    ASSERT_NE(boxA, nullptr);
    // Each description box takes at most 20 characters.
    EXPECT_EQ(boxA->maxLength(), 20);
    QTest::keyClicks(boxA, "Tax Clients");
    QTest::keyClicks(dialog.findChild<QLineEdit*>("txtCatN"), "Notaries");
    // Typing updates the shared table at once, before OK, so the table already holds the text
    // while the dialog is open.
    EXPECT_EQ(table.Descriptions()[0], "Tax Clients");
    // The defined set starts with '*' and then lists each letter that has a description in
    // alphabetical order, here A and then N.
    EXPECT_EQ(table.DefinedSet(), "*AN");
    // Inside one description, spaces become no-break spaces, so "Tax Clients" stays one unit;
    // three plain spaces separate one letter's entry from the next.
    EXPECT_EQ(dialog.findChild<QLabel*>("lblSample")->toolTip(),
              QString("A=Tax") + kNbsp + "Clients   N=Notaries");
    EXPECT_FALSE(QFile::exists(catPath()));
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape); // Esc presses OK
    EXPECT_FALSE(dialog.isVisible());
    const QByteArray data = ReadFile(catPath());
    // One CRLF-ended line per letter, 26 in all, with A's description on the first line.
    EXPECT_EQ(data.count("\r\n"), 26);
    EXPECT_TRUE(data.startsWith("Tax Clients\r\n"));
}

TEST_F(CategoryScreensTest, frmCategorizeForOneAndForSeveralEntries) {
    Entries({"AB", "C", ""});
    table.Descriptions()[0] = "Clients";
    // The listing shows this description trimmed, as "C = Vendors".
    table.Descriptions()[2] = " Vendors ";
    table.RebuildLegend();
    KeepMine chooser;
    {
        // For a single entry the dialog only offers setting the categories, and the box starts
        // with that entry's current letters.
        frmCategorize one(store, guard, table, {2}, chooser);
        EXPECT_EQ(one.windowTitle(), "Specify Categories for E2");
        EXPECT_FALSE(one.findChild<QRadioButton*>("optAdd")->isEnabled());
        EXPECT_FALSE(one.findChild<QRadioButton*>("optRemove")->isEnabled());
        EXPECT_TRUE(one.findChild<QRadioButton*>("optSet")->isChecked());
        EXPECT_EQ(one.findChild<QLineEdit*>("txtCategories")->text(), "C");
        auto* list = one.findChild<QListWidget*>("lstCategories");
        QStringList lines;
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        // After the heading and a blank line, the listing shows only the letters that have
        // descriptions, followed by the '*' line.
        EXPECT_EQ(lines, (QStringList{"Category Listing:", "", "A = Clients", "C = Vendors", "* = Always"}));
        // Double-clicking toggles the line's letter in the box.
        emit list->itemDoubleClicked(list->item(2));
        // Item 2 is "A = Clients", so A is added to "C", giving "AC"; item 3 then removes C again.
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
        // Lowercase letters are capitalised, a second b is ignored instead of toggled, and '*' is
        // placed before the letters.
        QTest::keyClicks(box, "b*b");
        EXPECT_EQ(box->text(), "*B");
        // In remove mode, '*' and B are taken out of each chosen entry: E1 goes from "AB" to "A",
        // E2 keeps "A", and E3 stays empty.
        several.findChild<QRadioButton*>("optRemove")->setChecked(true);
        several.findChild<QPushButton*>("cmdOK")->click();
    }
    EXPECT_EQ(FileCategories(1), "A");
    EXPECT_EQ(FileCategories(3), "");
    {
        frmCategorize cancelled(store, guard, table, {1, 2, 3}, chooser);
        QTest::keyClicks(cancelled.findChild<QLineEdit*>("txtCategories"), "Q");
        // Cancel writes nothing, so the Q typed above reaches no entry.
        cancelled.findChild<QPushButton*>("cmdCancel")->click();
    }
    EXPECT_EQ(FileCategories(1), "A");
}
