#pragma once
// Asks which categories the Drake entries copied to the address database get.
#include <QDialog>
#include <QString>

namespace categories {
class CategoryTable;
}
class QLineEdit;
class QListWidget;

class frmDrakeCats : public QDialog {
    Q_OBJECT
public:
    frmDrakeCats(const categories::CategoryTable& table, int count, QWidget* parent = nullptr);

    // The categories chosen ("*" when left blank); empty when cancelled.
    QString CatReturnVal;
    bool Cancel = true;

public slots:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_text;
    QListWidget* m_list;
};
