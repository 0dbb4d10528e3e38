#pragma once
// Shown when the database folder cannot be used: exit, use the program
// folder, or browse for another.
#include <QDialog>

class QLineEdit;
class QRadioButton;

class frmFolderError : public QDialog {
    Q_OBJECT
public:
    explicit frmFolderError(const QString& folder, QWidget* parent = nullptr);

    // The folder to use after the screen closed; empty = exit the program.
    QString ChosenFolder() const { return m_folder; }

public slots:
    void reject() override; // Esc is the OK button too

private:
    void OnOk();

    QLineEdit* m_txtSpecLoc;
    QRadioButton* m_optAction[3];
    QString m_folder;
};
