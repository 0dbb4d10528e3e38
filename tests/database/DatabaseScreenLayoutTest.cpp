// The database screen's layout: the list's columns and the room every control
// needs. ctest runs this suite a second time at QT_SCALE_FACTOR=2.
#include "DatabaseScreenFixture.h"
#include "support/LayoutChecks.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every item of the list shown whole: its place as wide as the item view
// needs to draw the text.
void ExpectNoNameCut(QListView* list, const std::string& when) {
    // Only column 0 is checked. Each failure names the width step and the cut item's text.
    const auto* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        EXPECT_GE(list->visualRect(index).width(), list->sizeHintForIndex(index).width())
            << when << ": " << index.data().toString().toStdString();
    }
}

// The widget's rectangle in its top-level window's coordinates, so widgets with different parents
// can be compared.
QRect InWindow(QWidget* w) { return {w->mapTo(w->window(), QPoint(0, 0)), w->size()}; }

} // namespace

using DatabaseScreenLayoutTest = DatabaseScreenTest;

TEST_F(DatabaseScreenLayoutTest, ColumnsTakeTheListsWidthAndCutNoName) {
    std::vector<AddressRecord> entries;
    // The padding gives fixed-width names such as "Client 00007". The two longer names set the
    // widest item.
    for (int i = 0; i < 60; ++i) entries.push_back(Entry(QString("Client %1").arg(i, 5, 10, QChar('0'))));
    entries.push_back(Entry("Client 00011 Dubois-Laurent Holdings"));
    entries.push_back(Entry("Smith, Mary & Katherine"));
    WriteFile(entries);
    auto s = Open();
    QListView* list = List(s.get());
    // Widths are checked every 23 pixels from the minimum up to 1500. Processing events after each
    // resize lets the list lay out again before it is measured.
    for (int width = s->minimumWidth(); width <= 1500; width += 23) {
        s->resize(width, s->height());
        QApplication::processEvents();
        const std::string when = "width " + std::to_string(width);
        ExpectNoNameCut(list, when);
        // The list reports its column count through the "columns" dynamic property.
        const int columns = list->property("columns").toInt();
        int widest = 0;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            widest = std::max(widest, list->sizeHintForIndex(list->model()->index(row, 0)).width());
        // Columns keep a little apart: less than a character.
        const int apart = list->fontMetrics().averageCharWidth();
        // One more column must not fit. For example, with 3 columns, widest 200 and apart 6, the
        // viewport must be under 4 × 206 = 824 pixels.
        EXPECT_LT(list->viewport()->width(), (columns + 1) * (widest + apart)) << when << ": room for another column";
        // The grid cells cover the viewport, allowing one pixel of rounding per column.
        EXPECT_GE(list->gridSize().width() * columns, list->viewport()->width() - columns)
            << when << ": the spare width is shared out";
    }
}

TEST_F(DatabaseScreenLayoutTest, OneColumnIsAsWideAsTheListAndATooLongNameShowsWholeInItsTip) {
    const QString longName = "Smith, Mary & Katherine Dubois-Laurent Holdings";
    WriteFile({Entry(longName), Entry("Adams")});
    // At size 17, the long name keeps the list to one column at both widths checked.
    settings.ListFontSize = 17;
    auto s = Open();
    QListView* list = List(s.get());
    for (const int width : {s->minimumWidth(), s->minimumWidth() + 300}) {
        s->resize(width, s->height());
        QApplication::processEvents();
        ASSERT_EQ(list->property("columns").toInt(), 1) << width;
        const QModelIndex adams = list->model()->index(RowNamed(*s, "Adams"), 0);
        // A single column spans the viewport, less one pixel.
        EXPECT_GE(list->visualRect(adams).width(), list->viewport()->width() - 1) << width;
    }
    const QModelIndex entry = list->model()->index(RowNamed(*s, longName), 0);
    // The name cut in the list shows whole at the start of its tip, followed by a blank line.
    EXPECT_TRUE(list->model()->data(entry, Qt::ToolTipRole).toString().startsWith(longName + "\r\n\r\n"));
}

TEST_F(DatabaseScreenLayoutTest, EveryControlHasItsRoomAtTheSmallestSize) {
    WriteFile({Entry("Adams"), Entry("Baker")});
    auto s = Open();
    for (const bool editing : {false, true}) {
        const std::string when = editing ? "editing" : "browsing";
        // Asking for 1 × 1 is clamped to the minimum size.
        s->resize(1, 1);
        QApplication::processEvents();
        EXPECT_EQ(s->size(), s->minimumSize()) << "the window cannot be made smaller";
        if (editing) {
            // Row 1 is the first real entry; the blank-lines entry is not edited.
            Click(*s, 1);
            QTest::mouseClick(Child<QPushButton>(s.get(), "cmdEdit"), Qt::LeftButton);
            ASSERT_TRUE(Child<QWidget>(s.get(), "fraEdit")->isVisible());
        }
        ExpectNothingClipped(s.get(), when + ", smallest");
        // The search box and eight-row checks apply only while browsing.
        if (editing) continue;
        EXPECT_LT(InWindow(Child<QLineEdit>(s.get(), "txtSearch")).bottom(),
                  InWindow(Child<QWidget>(s.get(), "fraButtons")).top())
            << "the search box stays clear of the button row";
        // Row 1 is measured, as it is an ordinary entry.
        const int rowHeight = List(s.get())->sizeHintForRow(1);
        EXPECT_GE(List(s.get())->viewport()->height(), 8 * rowHeight) << "the list shows eight rows";
    }
    // The edit is ended before checking the larger size.
    Child<QPushButton>(s.get(), "cmdCancelEdit")->click();
    s->resize(900, 700);
    QApplication::processEvents();
    ExpectNothingClipped(s.get(), "900 x 700");
}
