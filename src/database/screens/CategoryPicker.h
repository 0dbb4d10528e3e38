#pragma once
// The category box and the list of defined categories beside it, as the
// category dialogs share them: typed text keeps its normal form, a
// double-clicked line adds or removes its letter, and the list's selection
// goes when the list loses the focus.
#include <QObject>

class QLineEdit;
class QListWidget;

namespace categories {
class CategoryTable;
}

class CategoryPicker : public QObject {
public:
    // Fills the list ("Category Listing:", a blank line, each defined
    // category, "* = Always") and attaches to both widgets.
    CategoryPicker(QLineEdit* text, QListWidget* list, const categories::CategoryTable& table);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ToggleLine(int row);

    QLineEdit* m_text;
    QListWidget* m_list;
};
