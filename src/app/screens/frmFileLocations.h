#pragma once
// "Setup File Locations": the database folder, the drives of Drake's program
// and data folders (the letters of the drive map, which can be changed here),
// and backup and restore of the data files.
#include "app/FileLocations.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
struct Services;
}

class frmFileLocations : public QDialog {
    Q_OBJECT
public:
    frmFileLocations(const FileLocations& locations, const platform::Services& services,
                     QWidget* parent = nullptr);

    // Receives the settings on Apply and OK.
    std::function<void(const FileLocations&)> onApply;

    // The settings as the screen shows them.
    FileLocations Shown() const;

public slots:
    void accept() override; // OK: applies, then closes

private:
    void Apply();
    void Changed();
    void Browse();
    void Defaults();
    void Backup();
    void Restore();
    void MapDrive();
    void ShowMapping();
    void FillDriveLists();
    void SelectDrive(QComboBox* list, const QString& drive);
    // The database folder on this machine.
    QString LocalFolder() const;
    void RunCopy(int operation, const QString& source, const QString& target);

    const platform::Services& m_services;
    FileLocations m_locations;
    QLineEdit* m_txtFolder;
    QComboBox* m_drvDrakeProg;
    QComboBox* m_drvDrakeData;
    QLabel* m_lblDrakeProg;
    QLabel* m_lblDrakeData;
    QCheckBox* m_chkNoDrake;
    QComboBox* m_cboMapLetter;
    QLabel* m_lblMapFolder;
    QPushButton* m_cmdApply;
};

// The questions the screen asks.
QString DefaultLocationsQuestion(const QString& folder, bool userDataFolder);
QString ConfirmBackupQuestion(const QString& databaseFolder, const QString& target);
QString ConfirmRestoreQuestion(const QString& source, const QString& databaseFolder);
