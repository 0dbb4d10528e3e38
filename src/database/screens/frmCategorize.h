#pragma once
// Adding, removing or setting the categories of the entries highlighted on
// the database screen.
#include <QDialog>

#include <vector>

class AddressStore;
class ConflictChooser;
class DatabaseGuard;
namespace categories {
class CategoryTable;
}
class QLineEdit;
class QListWidget;
class QRadioButton;

class frmCategorize : public QDialog {
    Q_OBJECT
public:
    // Record numbers of the highlighted entries, in list order; the guard is
    // the one the database screen holds while it is shown.
    frmCategorize(AddressStore& store, const DatabaseGuard& guard, const categories::CategoryTable& table,
                  std::vector<int> highlighted, ConflictChooser& chooser, QWidget* parent = nullptr);

    // False when the user cancelled at a file-error prompt while writing.
    bool Completed() const { return m_completed; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AddressStore& m_store;
    const DatabaseGuard& m_guard;
    std::vector<int> m_highlighted;
    ConflictChooser& m_chooser;
    QLineEdit* m_text;
    QRadioButton* m_optAdd;
    QRadioButton* m_optRemove;
    QRadioButton* m_optSet;
    QListWidget* m_list;
    bool m_completed = true;
};
