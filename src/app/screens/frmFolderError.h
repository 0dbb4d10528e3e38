#pragma once
// Shown when the database folder cannot be used, with the system's reason:
// exit, use the default folder (the program folder, or the user's own data
// folder where the program folder cannot be written), or browse for another.
#include <QDialog>

class QLineEdit;
class QRadioButton;
namespace platform {
struct Services;
}

class frmFolderError : public QDialog {
    Q_OBJECT
public:
    frmFolderError(const QString& folder, const QString& problem, const platform::Services& services,
                   QWidget* parent = nullptr);

    // The folder to use after the screen closed; empty = exit the program.
    QString ChosenFolder() const { return m_folder; }

public slots:
    void reject() override; // Esc is the OK button too

private:
    void OnOk();

    const platform::Services& m_services;
    QLineEdit* m_txtSpecLoc;
    QRadioButton* m_optAction[3];
    QString m_folder;
};
