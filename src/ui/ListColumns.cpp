#include "ui/ListColumns.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QStyle>

#include <algorithm>

ListColumns FitListColumns(int viewportWidth, int widestItem, int rowHeight) {
    ListColumns fit;
    fit.columns = widestItem > 0 ? std::max(1, viewportWidth / widestItem) : 1;
    fit.cell = QSize(fit.columns > 1 ? viewportWidth / fit.columns : std::max(viewportWidth, widestItem),
                     rowHeight);
    return fit;
}

void LayOutListColumns(QListView& list, int widestText) {
    // An item view draws its text inside a margin on either side, and a
    // little room between columns keeps names apart.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int gap = list.fontMetrics().averageCharWidth() / 2;
    const int rowHeight = list.fontMetrics().height() + 2;
    const int width = list.width() - 2 * list.frameWidth();
    ListColumns fit = FitListColumns(width, widestText + 2 * margin + gap, rowHeight);
    const int rows = list.model() ? list.model()->rowCount() : 0;
    if (fit.columns == 1 && rows * rowHeight > list.height() - 2 * list.frameWidth()) {
        // One column scrolls down: the vertical bar takes its width.
        const int bar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
        fit = FitListColumns(width - bar, widestText + 2 * margin + gap, rowHeight);
        fit.columns = 1;
    }
    list.setFlow(QListView::TopToBottom);
    list.setWrapping(fit.columns > 1);
    // Columns scroll sideways.
    list.setVerticalScrollBarPolicy(fit.columns > 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    list.setGridSize(fit.cell);
    list.setProperty("columns", fit.columns);
}
