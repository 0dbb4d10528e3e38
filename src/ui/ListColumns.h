#pragma once
// The column layout of a list of names: as many columns as the list's width
// holds at the width its widest name needs, the spare width shared among
// them, so that no name is cut while the window has room for it. A single
// column is at least as wide as the list and scrolls sideways for a name
// wider than that.
#include <QSize>

class QListView;

struct ListColumns {
    int columns = 1;
    QSize cell; // each item's place
};

// `widestItem` is the width the widest item needs, its margins included.
ListColumns FitListColumns(int viewportWidth, int widestItem, int rowHeight);

// Lays `list` out for names whose widest text is `widestText` pixels wide in
// the list's font.
void LayOutListColumns(QListView& list, int widestText);
