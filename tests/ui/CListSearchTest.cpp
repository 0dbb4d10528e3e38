/*
 * Tests CListSearch, a type-to-find search over a sorted list. The fixture fills a sorted
 * QListWidget with six names and attaches the search. It replaces the search's clock with the
 * field now, so tests simulate pauses by moving now instead of waiting. KeyPress returns 0 when
 * the search used the key and returns the key itself when the list should get it. Beeps are
 * counted through the test services.
 */
#include "ui/CListSearch.h"
#include "support/TestServices.h"
#include "ui/SortedListItem.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ListSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.setSortingEnabled(true);
        // With sorting on, the rows become Adams, Smith, smithers, Smyth, Tanner, Taylor; the
        // expected rows in these tests rely on that order.
        for (const char* name : {"Taylor", "Smith", "smithers", "Adams", "Smyth", "Tanner"})
            list.addItem(new SortedListItem(name));
        ASSERT_TRUE(search.SetClient(&list));
        search.clock = [this] { return now; };
        now = QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0));
    }
    QString Current() const { return list.currentItem() ? list.currentItem()->text() : QString(); }
    void Type(const QString& keys) {
        // Only the result of the last key is kept in last.
        for (QChar c : keys) last = search.KeyPress(c.unicode());
    }
    TestServices t;
    QListWidget list;
    CListSearch search{[this] { t.services.Beep(); }};
    QDateTime now;
    int last = -1;
};

} // namespace

TEST_F(ListSearchTest, TypedPrefixFindsTheFirstMatchInAnyCase) {
    Type("smi");
    EXPECT_EQ(Current(), "Smith");
    EXPECT_EQ(last, 0) << "the key is used";
    // The prefix "smith" still matches Smith first, so the current row stays; adding "e" then
    // moves on to smithers.
    Type("TH");
    EXPECT_EQ(Current(), "Smith");
    Type("e");
    EXPECT_EQ(Current(), "smithers");
    EXPECT_EQ(t.shell.beeps, 0);
}

TEST_F(ListSearchTest, NoMatchKeepsThePrefixAndBeeps) {
    // The x finds nothing: the current row stays on Smith, one beep sounds, and the prefix goes
    // back to "sm".
    Type("smx");
    EXPECT_EQ(Current(), "Smith");
    EXPECT_EQ(t.shell.beeps, 1);
    Type("y");
    EXPECT_EQ(Current(), "Smyth") << "the x was dropped from the prefix";
    // With AudibleError off, a failing key is still rejected but makes no beep, so the count stays
    // at one.
    search.AudibleError = false;
    Type("q");
    EXPECT_EQ(t.shell.beeps, 1);
}

TEST_F(ListSearchTest, APauseStartsANewSearchAfterTheCurrentItem) {
    Type("t");
    EXPECT_EQ(Current(), "Tanner");
    // A two-second gap continues the search, but a three-second gap starts a new one; the default
    // limit lies between them.
    now = now.addSecs(2);
    Type("t");
    EXPECT_EQ(Current(), "Tanner") << "two seconds is still the same search: prefix tt";
    EXPECT_EQ(t.shell.beeps, 1);
    now = now.addSecs(3);
    Type("t");
    EXPECT_EQ(Current(), "Taylor") << "a new search starts after the current item";
    now = now.addSecs(3);
    Type("t");
    EXPECT_EQ(Current(), "Tanner") << "and wraps round to the top";
    // A negative limit is clamped to 0.
    search.SetTimeLimit(-5);
    EXPECT_EQ(search.TimeLimit(), 0);
}

TEST_F(ListSearchTest, BackspaceAndOtherKeys) {
    Type("smy");
    EXPECT_EQ(Current(), "Smyth");
    // Backspace is consumed and searches again from the top with the shorter prefix, so the
    // current row moves back from Smyth to Smith.
    EXPECT_EQ(search.KeyPress(8), 0);
    EXPECT_EQ(Current(), "Smith") << "searched again from the top with sm";
    Type(QString(QChar(8))); // prefix s
    Type(QString(QChar(8))); // prefix empty
    EXPECT_EQ(last, 0);
    Type(QString(QChar(8)));
    EXPECT_EQ(last, 8) << "Backspace with an empty prefix goes to the list";
    // Enter is not a search key and is handed back.
    EXPECT_EQ(search.KeyPress(13), 13);
}

TEST_F(ListSearchTest, NavigationKeysEndTheSearch) {
    Type("s");
    EXPECT_EQ(Current(), "Smith");
    // Moving with the keyboard ends the search, so the next "s" searches after smithers and lands
    // on Smyth.
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(Current(), "smithers");
    Type("s");
    EXPECT_EQ(Current(), "Smyth") << "a new search starts after the current item";
}

TEST_F(ListSearchTest, MultiSelectionKeepsOneHighlight) {
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows 0 and 4 are Adams and Tanner; after the search only the found row stays selected.
    list.item(0)->setSelected(true);
    list.item(4)->setSelected(true);
    Type("ta");
    EXPECT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems().front()->text(), "Tanner");
}

// A line edit is refused as a client, and so is an unsorted list; after both refusals Client() is
// null, and keys pass straight through.
TEST(ListSearch, ClientMustBeASortedList) {
    CListSearch search;
    QLineEdit box;
    EXPECT_FALSE(search.SetClient(&box));
    EXPECT_EQ(search.ErrorSource(), "CListSearch.Client");
    EXPECT_EQ(search.ErrorDescription(), "Client property must be of type ListBox.");
    QListWidget unsorted;
    EXPECT_FALSE(search.SetClient(&unsorted));
    EXPECT_EQ(search.ErrorDescription(), "Client ListBox must have Sorted = True.");
    EXPECT_EQ(search.Client(), nullptr);
    EXPECT_EQ(search.KeyPress('a'), 'a');
}

// A list view over a model that keeps its rows sorted says so with "sorted".
TEST(ListSearch, AListViewOverASortedModelCanBeTheClient) {
    // The model's rows are already in order, but the view is accepted only after it carries the
    // "sorted" property set to true.
    QStringListModel model(QStringList{"Adams", "Smith", "smithers", "Smyth"});
    QListView view;
    view.setModel(&model);
    CListSearch search;
    EXPECT_FALSE(search.SetClient(&view));
    EXPECT_EQ(search.ErrorDescription(), "Client ListBox must have Sorted = True.");
    view.setProperty("sorted", true);
    ASSERT_TRUE(search.SetClient(&view));
    for (QChar c : QString("smith")) EXPECT_EQ(search.KeyPress(c.unicode()), 0);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(search.KeyPress('e'), 0);
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
}
