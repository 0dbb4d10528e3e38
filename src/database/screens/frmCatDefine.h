#pragma once
// Naming the 26 category letters; every change takes effect at once and OK
// writes "Envelope.cat".
#include <QDialog>

class QLabel;
namespace categories {
class CategoryTable;
}

class frmCatDefine : public QDialog {
    Q_OBJECT
public:
    // Changes the table as the user types; OK writes it to `path`.
    frmCatDefine(categories::CategoryTable& table, const QString& path, QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override { accept(); } // Esc presses OK too

private:
    categories::CategoryTable& m_table;
    QString m_path;
    QLabel* m_sample;
};
