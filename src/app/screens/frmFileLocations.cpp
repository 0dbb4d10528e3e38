/*
 * Builds the file-locations dialog, which edits a FileLocations value. That value holds the
 * database folder, the program and data drives with a switch to turn their features off, and the
 * drive map from letters to folders. m_locations holds the last applied value. Shown reads the
 * controls into a copy, Apply stores that copy and passes it to onApply, and any edit turns the
 * Apply button back on. Backup and Restore first apply pending edits, then confirm the file list,
 * then run the copy in a progress dialog between a chosen folder and the local form of the
 * database folder.
 */
#include "app/screens/frmFileLocations.h"

#include "app/FileTools.h"
#include "app/screens/frmProgress.h"
#include "platform/DriveMap.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/UserServices.h"
#include "ui/DialogButtons.h"
#include "ui/TextBoxMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown for a letter that has no folder in the drive map, both in the drive lists and in the map
// label.
constexpr const char* kNotMapped = "(not mapped)";

QString Quoted(const QString& text) { return '"' + text + '"'; }

// The files a backup or restore copies, a line each.
QString FileList() {
    // One CR LF-ended line per data file group, giving its pattern and what it holds; both the
    // backup and restore questions use this list.
    QString list;
    for (const filetools::FileGroup& group : filetools::DataFileGroups())
        list += QString(group.pattern) + " (" + group.holds + ")\r\n";
    return list;
}

} // namespace

// The drive defaults named here are C:, the same values Defaults selects.
QString DefaultLocationsQuestion(const QString& folder, bool userDataFolder) {
    return QString("Default Address Database Location:  ") +
           (userDataFolder ? "your own Tolvane data folder" : "Tolvane program folder") + "\r\n\r\n(" +
           folder +
           ")\r\n\r\n\r\nDefault Drake Program Drive:  C:\r\nDefault Drake Data Drive:  C:\r\n\r\n\r\n"
           "Restore default location values?";
}

QString ConfirmBackupQuestion(const QString& databaseFolder, const QString& target) {
    return "The following files are to be copied from " + Quoted(databaseFolder) + " to " + Quoted(target) +
           "\r\n\r\n" + FileList() + "\r\nIs this correct?";
}

QString ConfirmRestoreQuestion(const QString& source, const QString& databaseFolder) {
    return "The following files are to be restored from " + Quoted(source) + "\r\n\r\n" + FileList() +
           "\r\nThese files will REPLACE your current database files stored in " + Quoted(databaseFolder) +
           ".\r\n\r\nIs this correct?";
}

frmFileLocations::frmFileLocations(const FileLocations& locations, const platform::Services& services,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_services(services),
      m_locations(locations) {
    setObjectName("frmFileLocations");
    setWindowTitle("Setup File Locations");
    setModal(true);

    auto* folderBox = new QGroupBox("Address Database Folder", this);
    // The text is trimmed when shown; Shown reads it back as typed.
    m_txtFolder = new QLineEdit(locations.DBFolder.trimmed(), folderBox);
    m_txtFolder->setObjectName("txtFolder");
    clsTBMenu::Attach(m_txtFolder);
    auto* cmdBrowse = DialogButton(folderBox, "cmdBrowse", "&Browse ...");
    auto* folderRow = new QHBoxLayout(folderBox);
    folderRow->addWidget(m_txtFolder, 1);
    folderRow->addWidget(cmdBrowse);

    auto* drakeBox = new QGroupBox("Drake Tax Software", this);
    auto* lblDrakeNote =
        new QLabel("Choose the drives on which the Drake program and data files are installed." +
                       QString("\n(If you do not use Drake Tax Software, check the box below.)"),
                   drakeBox);
    lblDrakeNote->setObjectName("lblDrakeNote");
    lblDrakeNote->setWordWrap(true);
    m_lblDrakeProg = new QLabel("Drake &Program Drive:", drakeBox);
    m_lblDrakeData = new QLabel("Drake &Data Drive:", drakeBox);
    m_drvDrakeProg = new QComboBox(drakeBox);
    m_drvDrakeProg->setObjectName("drvDrakeProg");
    m_drvDrakeData = new QComboBox(drakeBox);
    m_drvDrakeData->setObjectName("drvDrakeData");
    m_lblDrakeProg->setBuddy(m_drvDrakeProg);
    m_lblDrakeData->setBuddy(m_drvDrakeData);
    m_chkNoDrake = new QCheckBox("I do not use Drake Tax Software. Turn off Drake features.", drakeBox);
    m_chkNoDrake->setObjectName("chkNoDrake");

    // The drive map: which folder each Windows drive letter stands for.
    auto* lblMap = new QLabel("Drive &letter:", drakeBox);
    m_cboMapLetter = new QComboBox(drakeBox);
    m_cboMapLetter->setObjectName("cboMapLetter");
    // Offers the 26 letters A: to Z:, with C: selected at first.
    for (char letter = 'A'; letter <= 'Z'; ++letter) m_cboMapLetter->addItem(QString(QChar(letter)) + ':');
    m_cboMapLetter->setCurrentText("C:");
    lblMap->setBuddy(m_cboMapLetter);
    m_lblMapFolder = new QLabel(drakeBox);
    m_lblMapFolder->setObjectName("lblMapFolder");
    auto* cmdMapDrive =
        DialogButton(drakeBox, "cmdMapDrive", "&Map to Folder ...",
               "Choose the folder this drive letter stands for (for example the mounted Drake share)");
    auto* drakeGrid = new QGridLayout(drakeBox);
    drakeGrid->addWidget(lblDrakeNote, 0, 0, 1, 3);
    drakeGrid->addWidget(m_lblDrakeProg, 1, 0);
    drakeGrid->addWidget(m_drvDrakeProg, 1, 1, 1, 2);
    drakeGrid->addWidget(m_lblDrakeData, 2, 0);
    drakeGrid->addWidget(m_drvDrakeData, 2, 1, 1, 2);
    drakeGrid->addWidget(m_chkNoDrake, 3, 0, 1, 3);
    drakeGrid->addWidget(lblMap, 4, 0);
    drakeGrid->addWidget(m_cboMapLetter, 4, 1);
    drakeGrid->addWidget(cmdMapDrive, 4, 2);
    drakeGrid->addWidget(m_lblMapFolder, 5, 0, 1, 3);

    auto* cmdBackup = DialogButton(this, "cmdBackup", "Back &Up Files",
                             "Copy current address database files to a backup location");
    auto* cmdRestore = DialogButton(this, "cmdRestore", "&Restore Files",
                              "Restore backup copies of address database files to current location");
    auto* cmdDefaults = DialogButton(this, "cmdDefaults", "&Defaults", "Restore default location values");
    m_cmdApply = DialogButton(this, "cmdApply", "&Apply");

    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(cmdBackup);
    copyRow->addWidget(cmdRestore);
    copyRow->addStretch();
    copyRow->addWidget(cmdDefaults);
    QHBoxLayout* buttonRow = OkCancelRow(this);
    buttonRow->addWidget(m_cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderBox);
    layout->addWidget(drakeBox);
    layout->addLayout(copyRow);
    layout->addLayout(buttonRow);

    // The lists are filled before the stored drives are selected. SelectDrive takes the first
    // letter of each stored folder, so "D:\..." selects D:.
    FillDriveLists();
    SelectDrive(m_drvDrakeProg, locations.DrakeFTDir.left(1));
    SelectDrive(m_drvDrakeData, locations.DrakePFDir.left(1));
    m_chkNoDrake->setChecked(locations.NoDrake);
    // The switch enables or disables both drive lists and their labels together.
    const auto enableDrives = [this](bool noDrake) {
        for (QWidget* w : {static_cast<QWidget*>(m_drvDrakeProg), static_cast<QWidget*>(m_drvDrakeData),
                           static_cast<QWidget*>(m_lblDrakeProg), static_cast<QWidget*>(m_lblDrakeData)})
            w->setEnabled(!noDrake);
    };
    enableDrives(locations.NoDrake);
    ShowMapping();
    // All setup above runs before the connects below, so nothing done here counts as an edit; only
    // later changes turn Apply on.
    m_cmdApply->setEnabled(false);

    connect(m_txtFolder, &QLineEdit::textChanged, this, &frmFileLocations::Changed);
    connect(m_drvDrakeProg, &QComboBox::currentIndexChanged, this, &frmFileLocations::Changed);
    connect(m_drvDrakeData, &QComboBox::currentIndexChanged, this, &frmFileLocations::Changed);
    connect(m_chkNoDrake, &QCheckBox::toggled, this, [this, enableDrives](bool on) {
        enableDrives(on);
        Changed();
    });
    // Changing the map letter only updates the label and is not an edit of the locations.
    connect(m_cboMapLetter, &QComboBox::currentIndexChanged, this, &frmFileLocations::ShowMapping);
    connect(cmdMapDrive, &QPushButton::clicked, this, &frmFileLocations::MapDrive);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmFileLocations::Browse);
    connect(cmdDefaults, &QPushButton::clicked, this, &frmFileLocations::Defaults);
    connect(cmdBackup, &QPushButton::clicked, this, &frmFileLocations::Backup);
    connect(cmdRestore, &QPushButton::clicked, this, &frmFileLocations::Restore);
    connect(m_cmdApply, &QPushButton::clicked, this, &frmFileLocations::Apply);
}

FileLocations frmFileLocations::Shown() const {
    // Starting from m_locations passes through unchanged any field the dialog does not show.
    FileLocations shown = m_locations;
    shown.DBFolder = m_txtFolder->text();
    // A list with no drive keeps the folder it was given.
    if (m_drvDrakeProg->currentIndex() >= 0)
        shown.DrakeFTDir = DrakeProgramFolder(m_drvDrakeProg->currentData().toString());
    if (m_drvDrakeData->currentIndex() >= 0)
        shown.DrakePFDir = DrakeDataFolder(m_drvDrakeData->currentData().toString());
    shown.NoDrake = m_chkNoDrake->isChecked();
    return shown;
}

void frmFileLocations::Apply() {
    // onApply may be unset; the value is stored either way and Apply is turned off until the next
    // edit.
    m_locations = Shown();
    if (onApply) onApply(m_locations);
    m_cmdApply->setEnabled(false);
}

// OK always applies, so onApply runs on every OK even without changes.
void frmFileLocations::accept() {
    Apply();
    QDialog::accept();
}

void frmFileLocations::Changed() { m_cmdApply->setEnabled(true); }

void frmFileLocations::FillDriveLists() {
    // Without a drive map both lists end up empty, and the loop below never touches the map.
    const QStringList drives = m_services.drives ? m_services.drives->LogicalDrives() : QStringList();
    for (QComboBox* list : {m_drvDrakeProg, m_drvDrakeData}) {
        // The selected letter is saved before clearing and selected again afterwards. Signals stay
        // blocked for the whole refill, so it never counts as an edit.
        const QString selected = list->currentData().toString();
        const QSignalBlocker quiet(list);
        list->clear();
        for (const QString& drive : drives) {
            // Each item shows the letter and its mapped folder. The item data is the upper-case
            // letter with a colon, for example "D:", which SelectDrive looks up.
            const QString letter = drive.left(2).toUpper();
            list->addItem(letter + "  " + m_services.drives->DriveFolder(letter[0]), letter);
        }
        if (!selected.isEmpty()) SelectDrive(list, selected);
    }
}

void frmFileLocations::SelectDrive(QComboBox* list, const QString& drive) {
    // Empty text, or text not starting with a letter, is ignored; "d" and "d:\x" both become "D:".
    if (drive.isEmpty() || !drive[0].isLetter()) return;
    const QString letter = drive.left(1).toUpper() + ':';
    int index = list->findData(letter);
    // A letter the map does not know stays selected, so that OK does not
    // quietly move Drake to another drive.
    if (index < 0) {
        list->addItem(letter + "  " + kNotMapped, letter);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

void frmFileLocations::ShowMapping() {
    // Without a drive map every letter shows as not mapped.
    const QString folder =
        m_services.drives ? m_services.drives->DriveFolder(m_cboMapLetter->currentText()[0]) : QString();
    m_lblMapFolder->setText(m_cboMapLetter->currentText() + "  " + (folder.isEmpty() ? kNotMapped : folder));
}

void frmFileLocations::MapDrive() {
    // Needs both the drive map and the folder browser; a cancelled browse leaves the map as it
    // was.
    if (!m_services.drives || !m_services.folders) return;
    const QChar letter = m_cboMapLetter->currentText()[0];
    const auto folder = m_services.folders->BrowseForFolder(
        QString("Select the Folder for Drive ") + letter + ':', m_services.drives->DriveFolder(letter));
    if (!folder) return;
    m_services.drives->SetDrive(letter, *folder);
    // The drive lists are refilled so they show the new folder, keeping their selections.
    FillDriveLists();
    ShowMapping();
}

void frmFileLocations::Browse() {
    if (!m_services.folders) return;
    const auto folder =
        m_services.folders->BrowseForFolder("Select Address Database Folder", m_txtFolder->text(),
                                            "[You must have read/write access to the selected folder]");
    // Only the text is set; its textChanged signal enables Apply.
    if (folder) m_txtFolder->setText(*folder);
}

void frmFileLocations::Defaults() {
    platform::Message m;
    m.title = "Default Locations:";
    m.text =
        DefaultLocationsQuestion(m_services.DefaultDatabaseFolder(), m_services.DefaultsToUserDataFolder());
    m.buttons = platform::MsgButtons::YesNo;
    m.defaultButton = 2;
    m.icon = platform::MsgIcon::Question;
    // Button 2 makes No the default. Only Yes goes on; the new folder and drive selections reach
    // Changed through the connected signals when they differ from what is shown.
    if (m_services.messages->Show(m) != platform::MsgAnswer::Yes) return;
    m_txtFolder->setText(m_services.DefaultDatabaseFolder());
    SelectDrive(m_drvDrakeProg, "C:");
    SelectDrive(m_drvDrakeData, "C:");
}

QString frmFileLocations::LocalFolder() const {
    // Uses the applied folder, not the text box. It is translated through the drive map and falls
    // back to the folder as stored when there is no translation.
    const QString folder = m_locations.DBFolder.trimmed();
    if (!m_services.drives) return folder;
    const QString local = m_services.drives->ToLocalPath(folder);
    return local.isEmpty() ? folder : local;
}

void frmFileLocations::Backup() {
    // Pending edits are applied first, so the copy uses the folder now shown and onApply has
    // stored it.
    if (m_cmdApply->isEnabled()) Apply();
    if (!m_services.folders) return;
    // The browser starts with no folder; a cancel stops before any question.
    const auto target = m_services.folders->BrowseForFolder("Select Target Folder to Backup Files to", {});
    if (!target) return;
    platform::Message m;
    m.title = "Confirm Backup";
    m.text = ConfirmBackupQuestion(m_locations.DBFolder.trimmed(), *target);
    m.buttons = platform::MsgButtons::YesNo;
    m.defaultButton = 2;
    m.icon = platform::MsgIcon::Question;
    if (m_services.messages->Show(m) == platform::MsgAnswer::Yes)
        RunCopy(frmProgress::Backup, LocalFolder(), *target);
}

void frmFileLocations::Restore() {
    if (m_cmdApply->isEnabled()) Apply();
    if (!m_services.folders) return;
    const auto source = m_services.folders->BrowseForFolder("Select Folder to Restore Files From", {});
    if (!source) return;
    platform::Message m;
    m.title = "Confirm Restore";
    m.text = ConfirmRestoreQuestion(*source, m_locations.DBFolder.trimmed());
    m.buttons = platform::MsgButtons::YesNo;
    m.defaultButton = 2;
    // The warning icon is used because a restore replaces the current database files.
    m.icon = platform::MsgIcon::Exclamation;
    if (m_services.messages->Show(m) == platform::MsgAnswer::Yes)
        RunCopy(frmProgress::Restore, *source, LocalFolder());
}

void frmFileLocations::RunCopy(int operation, const QString& source, const QString& target) {
    // The progress dialog runs modally over this one until the copy ends.
    frmProgress progress(operation, source, target, m_services, this);
    progress.exec();
}
