#pragma once
// The name of a new envelope definition, or the new name of one.
#include <QDialog>

class QLabel;
class QLineEdit;

class frmDefineAdd : public QDialog {
    Q_OBJECT
public:
    explicit frmDefineAdd(QWidget* parent = nullptr);

    QString Title;
    QString Prompt;
    // In: the proposed name; out: the trimmed name entered, empty on Cancel.
    QString PassVal;

    int exec() override;

public slots:
    void accept() override;

private:
    QLabel* m_prompt;
    QLineEdit* m_name;
};
