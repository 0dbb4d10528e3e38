#pragma once
// A list item that sorts alphabetically without regard to case, as the
// program's sorted lists do.
#include <QListWidgetItem>

class SortedListItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};
