/*
 * Loads a CSV file, previews its records, and imports them into the address store, either in the
 * standard layout or through five user templates that use numbered field codes such as <3>. The
 * file box is read-only and changes only through Browse or Delete; each change runs LoadFile
 * through textChanged. LoadFile fills m_file, and in custom mode Preview lists the fields of one
 * record. From that list, InsertFieldCode copies a code into the template box that last had focus,
 * as tracked by TrackFocus. Import checks the templates and files, builds the ImportOptions and
 * runs csv::ImportRecords with an ImportProgress. While the import runs, ShowImporting disables
 * the other controls, and reject becomes a request to stop.
 */
#include "database/screens/frmImport.h"

#include "database/CsvFields.h"
#include "database/Database.h"
#include "database/screens/DatabasePrompts.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/UserServices.h"
#include "ui/ComboStepKeys.h"
#include "ui/TextBoxMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Records beyond this index are imported but cannot be previewed.
constexpr int kLastPreviewIndex = 32767;

// Both the import file and the skipped-records file are browsed with these filters.
const QStringList kFilters = {"CSV Files (*.csv)", "Text Files (*.txt)", "All Files (*)"};

// For example, ("Write failed", 5, "Access denied") gives "Write failed", a blank line, then
// "Error 5: Access denied".
QString ErrorText(const QString& what, int errorNumber, const QString& description) {
    return what + "\r\n\r\nError " + QString::number(errorNumber) + ": " + description;
}

} // namespace

// Asks about the skipped-lines file and shows how far the import got.
class ImportProgress : public csv::ImportReactions {
public:
    explicit ImportProgress(frmImport& screen) : m_screen(screen) {}
    // Retry and Ignore map to their own choices; any other answer becomes Abort.
    csv::SkippedWriteChoice SkippedWriteFailed(int errorNumber, const QString& description) override {
        auto m = platform::MakeMessage(
            "Error!", ErrorText("Error writing to file for duplicate records.", errorNumber, description),
            platform::MsgIcon::Error, platform::MsgButtons::AbortRetryIgnore);
        m.defaultButton = 2;
        switch (m_screen.m_services.messages->Show(m)) {
        case platform::MsgAnswer::Retry: return csv::SkippedWriteChoice::Retry;
        case platform::MsgAnswer::Ignore: return csv::SkippedWriteChoice::Ignore;
        default: return csv::SkippedWriteChoice::Abort;
        }
    }
    // NoticeProgress processes pending events. That is how a Cancel click reaches reject and sets
    // the m_stopAsked flag that StopAsked reports.
    void Progress(qsizetype handled, qsizetype total) override { m_screen.NoticeProgress(handled, total); }
    bool StopAsked() override { return m_screen.m_stopAsked; }

private:
    frmImport& m_screen;
};

frmImport::frmImport(const platform::Services& services, AddressStore& store, const DatabaseGuard& guard,
                     QWidget* parent)
    : QDialog(parent), m_services(services), m_store(store), m_guard(guard) {
    setObjectName("frmImport");
    setWindowTitle("Import Addresses from CSV File");
    const auto button = [this](const QString& text, const char* name, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };

    auto* lblFile = new QLabel("Import File:", this);
    txtImportFile = new QLineEdit(this);
    txtImportFile->setObjectName("txtImportFile");
    txtImportFile->setReadOnly(true);
    txtImportFile->setToolTip("Click the Browse button to select the Import File");
    // The filter turns printable keys into Browse and turns Delete into clearing the box.
    txtImportFile->installEventFilter(this);
    // Every text change reloads, including a clear by Delete, which makes LoadFile run with an
    // empty path.
    connect(txtImportFile, &QLineEdit::textChanged, this, &frmImport::LoadFile);
    auto* cmdImportBrowse = button("B&rowse ...", "cmdImportBrowse", "Browse for Import File");
    connect(cmdImportBrowse, &QPushButton::clicked, this, &frmImport::Browse);

    optImport[0] = new QRadioButton("&Standard Import", this);
    optImport[0]->setObjectName("optImport0");
    optImport[1] = new QRadioButton("Custom Import &Options", this);
    optImport[1]->setObjectName("optImport1");
    optImport[0]->setChecked(true);
    auto* lblStandard = new QLabel("Import addresses from export file created by Tolvane", this);
    connect(optImport[1], &QRadioButton::toggled, this, &frmImport::ShowCustom);

    chkSkipFirst = new QCheckBox("S&kip first record in file when importing", this);
    chkSkipFirst->setObjectName("chkSkipFirst");
    chkSkipFirst->setToolTip("Check this box if the first record in the file is just field names and not actual "
                             "data");
    auto* lblRecs = new QLabel("R&ecs:", this);
    hsbRec = new QScrollBar(Qt::Horizontal, this);
    hsbRec->setObjectName("hsbRec");
    hsbRec->setToolTip("Scroll left/right through the records in the CSV file");
    // The range stays 0..0 until a loaded file is previewed.
    hsbRec->setRange(0, 0);
    lblRecs->setBuddy(hsbRec);
    // Scrolling passes keepListPosition as true, so the selected field and the list's scroll
    // position stay in place while the user steps through records.
    connect(hsbRec, &QScrollBar::valueChanged, this, [this](int v) { Preview(v, true); });
    lblRecNum = new QLabel(this);
    lblRecNum->setObjectName("lblRecNum");
    lblRecNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRecNum->hide();
    auto* lblFields = new QLabel("&Fields:", this);
    lstFields = new QListWidget(this);
    lstFields->setObjectName("lstFields");
    lstFields->setToolTip("Click on one of the record fields to the left to set the target. Then double click on "
                          "a CSV field here to insert it.");
    lstFields->installEventFilter(this);
    lblFields->setBuddy(lstFields);
    // A double-click inserts the selected field's code and moves focus to the target box.
    connect(lstFields, &QListWidget::itemDoubleClicked, this, [this] { InsertFieldCode(true); });

    const QString labels[5] = {"&Display Name:", "Full &Address (including Name):", "Postnet &Barcode:",
                               "Envelope &Tagline:", "&Category(s):"};
    auto* templates = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        // Only box 1, the full address, is multi-line. TemplateText, SetTemplateText and
        // InsertFieldCode check each widget's type to handle both kinds.
        QWidget* box = i == 1 ? static_cast<QWidget*>(new QPlainTextEdit(this)) : new QLineEdit(this);
        box->setObjectName(QString("txtData%1").arg(i));
        box->setToolTip("Enter field code(s) and other text as needed to format imported data properly");
        clsTBMenu* menu = clsTBMenu::Attach(box);
        menu->NoCaseChange = i == 2 || i == 4;
        auto* label = new QLabel(labels[i], this);
        label->setBuddy(box);
        templates->addWidget(label, i, 0, Qt::AlignTop);
        templates->addWidget(box, i, 1);
        txtData[size_t(i)] = box;
    }
    // The watcher calls TrackFocus on every focus change, so m_target follows the template box
    // that was focused last.
    m_focusWatch.emplace(this, [this](QWidget* now) { TrackFocus(now); });

    auto* fraDup = new QGroupBox("Duplicate Record &Handling", this);
    cboDupAction = new QComboBox(fraDup);
    cboDupAction->setObjectName("cboDupAction");
    // Import casts the index straight to csv::DuplicateAction, so the order is 0 Add All, 1 Skip,
    // 2 Replace. DuplicateActionChosen relies on the same numbers.
    cboDupAction->addItems({"Add All", "Skip", "Replace"});
    lblMatch = new QLabel("records that match existing", fraDup);
    lblMatch->setObjectName("lblMatch");
    cboDupFields = new QComboBox(fraDup);
    cboDupFields->setObjectName("cboDupFields");
    // The index is passed to MatchField, so this order decides which field is matched. Index 5
    // matches all fields.
    cboDupFields->addItems(
        {"Display Name", "Full Address", "Postnet Barcode", "Envelope Tagline", "Category(s)", "ALL FIELDS"});
    ComboStepKeys::Attach(cboDupAction);
    ComboStepKeys::Attach(cboDupFields);
    lblDupNote = new QLabel(fraDup);
    lblDupNote->setObjectName("lblDupNote");
    txtDupFile = new QLineEdit(fraDup);
    txtDupFile->setObjectName("txtDupFile");
    txtDupFile->setToolTip("Click the Browse button to select the file for skipped records");
    clsTBMenu::Attach(txtDupFile);
    cmdDupBrowse = button("Bro&wse...", "cmdDupBrowse", "Browse for file for skipped records");
    connect(cmdDupBrowse, &QPushButton::clicked, this, &frmImport::BrowseDuplicateFile);
    connect(cboDupAction, &QComboBox::currentIndexChanged, this, &frmImport::DuplicateActionChosen);
    auto* dupRow = new QHBoxLayout;
    dupRow->addWidget(cboDupAction);
    dupRow->addWidget(lblMatch);
    dupRow->addWidget(cboDupFields);
    dupRow->addStretch();
    auto* dupFileRow = new QHBoxLayout;
    dupFileRow->addWidget(txtDupFile, 1);
    dupFileRow->addWidget(cmdDupBrowse);
    auto* dupLayout = new QVBoxLayout(fraDup);
    dupLayout->addLayout(dupRow);
    dupLayout->addWidget(lblDupNote);
    dupLayout->addLayout(dupFileRow);

    cmdImport = button("&Import", "cmdImport", {});
    connect(cmdImport, &QPushButton::clicked, this, &frmImport::Import);
    cmdCancel = button("Cancel", "cmdCancel", {});
    // Cancel goes through reject, which during an import only asks the import to stop.
    connect(cmdCancel, &QPushButton::clicked, this, &frmImport::reject);
    lblNotice = new QLabel(this);
    lblNotice->setObjectName("lblNotice");
    lblNotice->hide();

    // ShowCustom skips null entries, so the final null slot is never touched.
    m_custom = {chkSkipFirst, hsbRec, lstFields, lblRecs, lblFields, nullptr};

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(lblFile);
    fileRow->addWidget(txtImportFile, 1);
    fileRow->addWidget(cmdImportBrowse);
    auto* recRow = new QHBoxLayout;
    recRow->addWidget(lblRecs);
    recRow->addWidget(hsbRec, 1);
    recRow->addWidget(lblRecNum);
    auto* left = new QVBoxLayout;
    left->addWidget(chkSkipFirst);
    left->addLayout(templates);
    auto* right = new QVBoxLayout;
    right->addLayout(recRow);
    right->addWidget(lblFields);
    right->addWidget(lstFields, 1);
    auto* custom = new QHBoxLayout;
    custom->addLayout(left, 3);
    custom->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblNotice, 1);
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(optImport[0]);
    layout->addWidget(lblStandard);
    layout->addWidget(optImport[1]);
    layout->addLayout(custom);
    layout->addWidget(fraDup);
    layout->addLayout(buttons);

    // ShowCustom(false) disables the custom controls, DuplicateActionChosen sets the duplicate
    // controls' visibility, and RecallTemplates fills the template boxes from saved settings.
    ShowCustom(false);
    DuplicateActionChosen();
    RecallTemplates();
}

// Each box's trimmed text is saved, as a set of five, through csv::SaveImportTemplates.
void frmImport::RememberTemplates() const {
    if (!m_services.settings) return;
    std::array<QString, 5> templates;
    for (int i = 0; i < 5; ++i) templates[size_t(i)] = TemplateText(i);
    csv::SaveImportTemplates(*m_services.settings, templates);
}

void frmImport::RecallTemplates() {
    if (!m_services.settings) return;
    const std::array<QString, 5> templates = csv::LoadImportTemplates(*m_services.settings);
    for (int i = 0; i < 5; ++i) SetTemplateText(i, templates[size_t(i)]);
}

void frmImport::reject() {
    // During an import, Cancel and Esc only set the flag that StopAsked reports. The dialog stays
    // open until ImportRecords returns, and Import then decides how to close.
    if (m_importing) {
        m_stopAsked = true;
        return;
    }
    QDialog::reject();
}

bool frmImport::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are filtered; every other event passes through.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == txtImportFile) {
        if (key->key() == Qt::Key_Delete) {
            txtImportFile->clear();
            return true;
        }
        // Because the box is read-only, any printable key opens the file browser instead of
        // typing.
        if (!key->text().isEmpty() && key->text()[0].isPrint()) {
            Browse();
            return true;
        }
    } else if (watched == lstFields) {
        // Return and Enter insert the code and move focus to the target box. Space inserts and
        // keeps focus on the list, so several codes can be added in a row.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            InsertFieldCode(true);
            return true;
        }
        if (key->key() == Qt::Key_Space) {
            InsertFieldCode(false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmImport::Browse() {
    if (!m_services.files) return;
    platform::OpenFileRequest request;
    request.title = "Select Address Database Import File";
    request.filters = kFilters;
    request.defaultName = txtImportFile->text();
    if (const auto chosen = m_services.files->OpenFile(request)) txtImportFile->setText(*chosen);
}

void frmImport::BrowseDuplicateFile() {
    if (!m_services.files) return;
    platform::SaveFileRequest request;
    request.title = "Copy Duplicate Entries To...";
    request.filters = kFilters;
    request.defaultName = txtDupFile->text().trimmed();
    if (const auto chosen = m_services.files->SaveFile(request)) txtDupFile->setText(*chosen);
}

void frmImport::LoadFile() {
    const QString path = txtImportFile->text();
    // gaveUp is set when the user declines to retry a failed read. asked records that the LF
    // question was shown.
    bool gaveUp = false, asked = false;
    const auto askLf = [&] {
        asked = true;
        auto q = platform::MakeMessage(
            "Non-Standard CSV File",
            "Your CSV file records are likely delimited with LF rather than CR/LF since no CR/LF record "
            "breaks are found within the file.\r\n\r\nLoad CSV file using LF as the record delimiter?",
            platform::MsgIcon::Question, platform::MsgButtons::YesNoCancel);
        switch (m_services.messages->Show(q)) {
        // Yes splits records at LF, No loads the whole file as one record, and any other answer
        // cancels the load.
        case platform::MsgAnswer::Yes: return csv::LfAnswer::SplitAtLf;
        case platform::MsgAnswer::No: return csv::LfAnswer::OneRecord;
        default: return csv::LfAnswer::Cancel;
        }
    };
    const auto retry = [&](int errorNumber, const QString& description) {
        auto m = platform::MakeMessage("Tolvane Error", FileErrorPromptText(errorNumber, description, path),
                                       platform::MsgIcon::Exclamation, platform::MsgButtons::RetryCancel);
        // Any answer other than Retry gives up. The lambda returns whether to try the read again.
        gaveUp = m_services.messages->Show(m) != platform::MsgAnswer::Retry;
        return !gaveUp;
    };
    const auto outcome = csv::LoadImportFile(path, m_file, askLf, retry);
    // Any outcome other than Loaded clears the box. Signals are blocked during the clear, so it
    // does not run LoadFile again.
    if (outcome != csv::LoadResult::Loaded) {
        const QSignalBlocker quiet(txtImportFile);
        txtImportFile->clear();
    }
    if (outcome == csv::LoadResult::NotText)
        m_services.messages->Show(platform::MakeMessage("Import File Error",
                                                        "The import file is not a text file:\r\n\r\n" + path +
                                                            "\r\n\r\nPlease choose a CSV file.",
                                                        platform::MsgIcon::Exclamation));
    if (outcome == csv::LoadResult::TooManyFields)
        m_services.messages->Show(platform::MakeMessage(
            "Import File Error",
            "Line " + QString::number(m_file.longLine) + " of the import file has more than " +
                QString::number(csv::kMaxFieldsPerLine) + " fields:\r\n\r\n" + path +
                "\r\n\r\nNo list of addresses has so many; please check the file.",
            platform::MsgIcon::Exclamation));
    if (outcome == csv::LoadResult::TooLarge)
        m_services.messages->Show(platform::MakeMessage(
            "Import File Error",
            "The import file is too large to be a CSV file of addresses (more than " +
                QString::number(csv::kMaxImportBytes / (1024 * 1024)) + " MB):\r\n\r\n" + path,
            platform::MsgIcon::Exclamation));
    if (gaveUp) {
        // A failed read here closes the dialog, not the program.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (outcome == csv::LoadResult::Loaded && !m_file.unstorable.isEmpty())
        m_services.messages->Show(platform::MakeMessage(
            "Characters Not Supported",
            "The import file holds characters that the address database cannot store:\r\n\r\n" +
                m_file.unstorable + "\r\n\r\nThey will be imported as \"?\".",
            platform::MsgIcon::Information));
    // After a load that needed the LF question, the dialog switches to custom mode so the user can
    // check how the records were split. Checking the option runs ShowCustom, which previews. If
    // custom mode was already on, record 0 is previewed here instead.
    if (outcome == csv::LoadResult::Loaded && asked && !optImport[1]->isChecked())
        optImport[1]->setChecked(true); // previews through ShowCustom
    else if (optImport[1]->isChecked())
        Preview(0, false);
}

void frmImport::ShowCustom(bool custom) {
    for (QWidget* w : m_custom)
        if (w) w->setEnabled(custom);
    for (QWidget* w : txtData) w->setEnabled(custom);
    if (custom) {
        Preview(0, false);
    } else {
        // Leaving custom mode clears the field list and hides the record label.
        lstFields->clear();
        lblRecNum->hide();
    }
}

void frmImport::Preview(int index, bool keepListPosition) {
    // The list row and scroll position are read before clear() resets them.
    const int row = lstFields->currentRow();
    const int scroll = lstFields->verticalScrollBar()->value();
    lstFields->clear();
    // If the path in the box is not the loaded one, the file is reloaded. LoadFile then previews
    // record 0 itself when custom mode is on.
    if (txtImportFile->text() != m_file.path) return LoadFile(); // which previews
    // The blocker keeps setRange and setValue from calling Preview again through valueChanged.
    const QSignalBlocker quiet(hsbRec);
    if (!m_file.IsLoaded()) {
        hsbRec->setRange(0, 0);
        lblRecNum->hide();
        return;
    }
    qsizetype count = m_file.records.size();
    // An empty last record left by a final line break is not counted. For example, three records
    // plus an empty one give a count of 3 and a last index of 2.
    if (count > 1 && m_file.records.back().isEmpty()) --count; // after a final line break
    // The scroll bar stops at index 32767. For example, 50000 records give a range of 0..32767,
    // while the label still reads "of 50000".
    const int last = int(std::min<qsizetype>(count - 1, kLastPreviewIndex));
    hsbRec->setRange(0, last);
    index = std::clamp(index, 0, last);
    hsbRec->setValue(index);
    lblRecNum->setText(QString("Rec %1 of %2").arg(index + 1).arg(count));
    lblRecNum->show();
    const QStringList fields = csv::SplitCsvLine(m_file.Record(index));
    QStringList lines;
    lines.reserve(fields.size());
    // Field 0 is not listed, so list row r holds field r+1, shown as "<r+1> text". InsertFieldCode
    // builds its code from the same row+1.
    for (qsizetype i = 1; i < fields.size(); ++i) lines << "<" + QString::number(i) + "> " + fields[i];
    lstFields->addItems(lines);
    if (keepListPosition) {
        // The saved row is capped at the new list's last row. An empty list gives -1, which leaves
        // no row selected.
        lstFields->setCurrentRow(std::min(row, lstFields->count() - 1));
        lstFields->verticalScrollBar()->setValue(scroll);
    }
}

void frmImport::TrackFocus(QWidget* now) {
    for (int i = 0; i < 5; ++i)
        if (now == txtData[size_t(i)]) {
            m_target = i;
            return;
        }
    // Moving focus to the field list or the record scroll bar keeps the target, so a field can
    // still be chosen. Focus on any other widget clears the target.
    if (now != lstFields && now != hsbRec) m_target = -1;
}

void frmImport::InsertFieldCode(bool moveFocus) {
    const int row = lstFields->currentRow();
    // Nothing is inserted without both a target box and a selected field row.
    if (m_target < 0 || row < 0) return;
    const QString code = "<" + QString::number(row + 1) + ">";
    QWidget* box = txtData[size_t(m_target)];
    // The code goes in at the cursor, in whichever kind of box is the target.
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->insert(code);
    if (auto* text = qobject_cast<QPlainTextEdit*>(box)) text->insertPlainText(code);
    if (moveFocus) box->setFocus();
}

void frmImport::DuplicateActionChosen() {
    const int action = cboDupAction->currentIndex();
    // Add All (0) hides the match controls. Skip (1) also shows the skipped-records file box.
    // Replace (2) shows the match controls but not the file box.
    lblMatch->setVisible(action != 0);
    cboDupFields->setVisible(action != 0);
    txtDupFile->setVisible(action == 1);
    cmdDupBrowse->setVisible(action == 1);
    static const char* const kNotes[] = {"All records will be added to database, even if duplicate entries.",
                                         "Copy skipped records to:",
                                         "Duplicate entries in database will be replaced by imported records."};
    // The clamp keeps the index within 0..2, even when the combo has no current item and reports
    // -1.
    lblDupNote->setText(kNotes[std::clamp(action, 0, 2)]);
}

QString frmImport::TemplateText(int field) const {
    QWidget* box = txtData[size_t(field)];
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text().trimmed();
    // Any box that is not a QLineEdit is taken to be box 1, the QPlainTextEdit.
    return static_cast<QPlainTextEdit*>(box)->toPlainText().trimmed();
}

void frmImport::SetTemplateText(int field, const QString& text) {
    QWidget* box = txtData[size_t(field)];
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(text);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(box)) multi->setPlainText(text);
}

void frmImport::NoticeProgress(qsizetype handled, qsizetype total) {
    lblNotice->setText(QString("Importing... %1 of %2 records").arg(handled).arg(total));
    lblNotice->show();
    // Cancel is the one control that takes input meanwhile.
    QCoreApplication::processEvents();
}

void frmImport::ShowImporting(bool importing) {
    m_importing = importing;
    if (importing) {
        m_stopAsked = false;
        m_heldDuringImport.clear();
        // Only direct children that are enabled now are disabled and recorded.
        // ShowImporting(false) re-enables just those, so controls that were already off, such as
        // the custom controls in standard mode, stay off. Widgets inside the group box are covered
        // by disabling the box.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == cmdCancel || w == lblNotice || !w->isEnabled()) continue;
            w->setEnabled(false);
            m_heldDuringImport.push_back(w);
        }
        cmdCancel->setToolTip("Stop the import; the entries imported so far are kept");
        // This cursor override is undone by the restore in the else branch.
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
        for (QWidget* w : m_heldDuringImport) w->setEnabled(true);
        m_heldDuringImport.clear();
        cmdCancel->setToolTip({});
    }
}

void frmImport::Import() {
    const bool custom = optImport[1]->isChecked();
    // In custom mode, the Display Name and Full Address templates must not be empty. Focus goes to
    // the first of the two that is empty.
    if (custom && (TemplateText(0).isEmpty() || TemplateText(1).isEmpty())) {
        m_services.messages->Show(
            platform::MakeMessage("More Information Needed",
                                  "You must specify import data for at least the 'Display Name' and 'Full "
                                  "Address' fields in order to do a successful import.",
                                  platform::MsgIcon::Information));
        txtData[TemplateText(0).isEmpty() ? 0 : 1]->setFocus();
        return;
    }
    const csv::DuplicateAction action = csv::DuplicateAction(cboDupAction->currentIndex());
    // A skipped-records path is passed only for Skip; for other actions it is empty.
    const QString skipped = action == csv::DuplicateAction::Skip ? txtDupFile->text().trimmed() : QString();
    int errorNumber = 0;
    QString description;
    // The database folder is passed so the check can refuse a skipped-records path that is one of
    // the database's own files.
    const QString databaseFolder = QFileInfo(m_store.AddressFilePath()).absolutePath();
    switch (csv::PrepareImportFiles(txtImportFile->text(), skipped, databaseFolder, errorNumber, description)) {
    case csv::FileCheck::ImportFileMissing:
        m_services.messages->Show(
            platform::MakeMessage("Import File Error",
                                  "The import file cannot be found.\r\n\r\nPlease use the Browse button to "
                                  "locate the file you wish to import records from.",
                                  platform::MsgIcon::Exclamation));
        return;
    case csv::FileCheck::SameFile:
        m_services.messages->Show(
            platform::MakeMessage("Invalid File Selection",
                                  "The file that duplicate records are copied to cannot be the same as the "
                                  "import file. Please choose a different filename.",
                                  platform::MsgIcon::Exclamation));
        return;
    case csv::FileCheck::DataFile:
        m_services.messages->Show(
            platform::MakeMessage("Invalid File Selection",
                                  "The file that duplicate records are copied to cannot be one of the data "
                                  "files of the database folder (Envelope.dat, Envelope.cat, Envelope.def, "
                                  "ImbSerial.cnt or a printer's .pref file). Please choose a different filename.",
                                  platform::MsgIcon::Exclamation));
        return;
    case csv::FileCheck::SkippedFileFailed:
        m_services.messages->Show(platform::MakeMessage(
            "Error!", ErrorText("Unable to create file for duplicate records.", errorNumber, description),
            platform::MsgIcon::Exclamation));
        return;
    case csv::FileCheck::Ready: break;
    }
    // Options start from the standard import. Custom mode replaces the templates and the
    // skip-first setting, while the duplicate settings apply in both modes.
    csv::ImportOptions options = csv::StandardImport();
    if (custom) {
        for (int i = 0; i < 5; ++i) options.templates[size_t(i)] = TemplateText(i);
        options.skipFirst = chkSkipFirst->isChecked();
    }
    options.action = action;
    options.match = MatchField(cboDupFields->currentIndex());
    options.skippedPath = skipped;

    // The templates are saved before the import runs, whatever its outcome.
    if (custom) RememberTemplates();

    // The file is reloaded if the box now names a different path than the loaded one.
    if (txtImportFile->text() != m_file.path) LoadFile();
    ShowImporting(true);
    ImportProgress progress(*this);
    // If no file is loaded, nothing is imported and the result is Aborted, which returns without a
    // summary.
    const csv::ImportResult result = m_file.IsLoaded()
                                         ? csv::ImportRecords(m_store, m_guard, m_file, options, progress)
                                         : csv::ImportResult{csv::ImportResult::Aborted};
    ShowImporting(false);
    lblNotice->hide();
    // ShowImporting(false) has already cleared m_importing, so this reject closes the dialog
    // instead of only setting m_stopAsked.
    if (result.outcome == csv::ImportResult::StoreFailed) return reject(); // the program is ending
    // An aborted import leaves the dialog open for another try.
    if (result.outcome == csv::ImportResult::Aborted) return;
    const QString counts =
        "Number of New Address Entries Added: " + QString::number(result.added) +
        "   \r\n\r\nNumber of Duplicate Address Entries Replaced: " + QString::number(result.replaced) +
        "   \r\n\r\nNumber of Duplicate Address Entries Skipped: " + QString::number(result.skipped) + "   ";
    // A stopped import reports the counts for the entries kept so far. Both this path and a
    // finished import then accept the dialog.
    if (result.outcome == csv::ImportResult::Stopped)
        m_services.messages->Show(platform::MakeMessage(
            "Import Cancelled",
            "The import was cancelled. The entries imported before that are kept.\r\n\r\n" + counts,
            platform::MsgIcon::Information));
    else
        m_services.messages->Show(platform::MakeMessage("Import Finished", counts, platform::MsgIcon::None));
    accept();
}
