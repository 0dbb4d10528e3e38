/*
 * Asks for a CSV export file name, a line-break replacement and a text encoding, then writes the
 * entries and reports the outcome. The frmExport constructor builds a name box with a Browse
 * button and two pairs of radio buttons, with the first of each pair checked. Finish copies the
 * control values into the public fields, and both accept and reject go through it; reject clears
 * the name first, so a cancelled dialog leaves ExportFileName empty. ExportToCsvFile runs the
 * dialog and stops on an empty name. Otherwise it asks the caller for the entries, writes them
 * with the screen disabled, and shows an error or a completion message.
 */
#include "database/screens/frmExport.h"

#include "database/CsvExport.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/UserServices.h"
#include "ui/DialogButtons.h"
#include "ui/TextBoxMenu.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmExport::frmExport(const platform::Services& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName("frmExport");
    setWindowTitle("Export Addresses to CSV File");
    auto* label = new QLabel("Export to &File:", this);
    txtExportFile = new QLineEdit(this);
    txtExportFile->setObjectName("txtExportFile");
    txtExportFile->setToolTip("Enter file name to receive exported records (or click Browse to select it)");
    label->setBuddy(txtExportFile);
    clsTBMenu::Attach(txtExportFile);
    auto* cmdBrowse = new QPushButton("&Browse ...", this);
    cmdBrowse->setObjectName("cmdBrowse");
    cmdBrowse->setToolTip("Browse for export file name");
    cmdBrowse->setAutoDefault(false);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmExport::Browse);

    auto* fraConvert = new QGroupBox("<CR/LF> Export Options", this);
    fraConvert->setObjectName("fraConvert");
    fraConvert->setToolTip("If any fields contain <CR/LF> codes, these need to be converted to maintain the "
                           "CSV file format");
    // Finish tests only optCRLF[1], so any state other than the "/n" option being checked gives
    // csv::kLineFeed.
    optCRLF[0] = new QRadioButton("Convert <CR/LF> to <&LF>", fraConvert);
    optCRLF[0]->setToolTip("Convert any <CR/LF> found within fields to <LF>. This format can be imported by "
                           "Tolvane.");
    optCRLF[1] = new QRadioButton("Convert <CR/LF> to /&n", fraConvert);
    optCRLF[1]->setToolTip("Convert any <CR/LF> found within fields to /n. Not compatible with Tolvane "
                           "import function.");
    optCRLF[0]->setObjectName("optCRLF0");
    optCRLF[1]->setObjectName("optCRLF1");
    optCRLF[0]->setChecked(true);
    auto* note = new QLabel("(can be imported)", fraConvert);
    auto* options = new QVBoxLayout(fraConvert);
    auto* first = new QHBoxLayout;
    first->addWidget(optCRLF[0]);
    first->addWidget(note);
    first->addStretch();
    options->addLayout(first);
    options->addWidget(optCRLF[1]);

    auto* fraEncoding = new QGroupBox("Text Encoding", this);
    fraEncoding->setObjectName("fraEncoding");
    // As with optCRLF, only index 1 is tested: checked gives UTF-8 with a BOM, and anything else
    // gives Windows-1252.
    optEncoding[0] = new QRadioButton("&Windows-1252 (can be imported)", fraEncoding);
    optEncoding[0]->setToolTip("The address database's own encoding.");
    optEncoding[1] = new QRadioButton("&UTF-8 with byte-order mark (for spreadsheets)", fraEncoding);
    optEncoding[1]->setToolTip("Spreadsheets open this file with its accented letters intact. Tolvane "
                               "imports it too.");
    optEncoding[0]->setObjectName("optEncoding0");
    optEncoding[1]->setObjectName("optEncoding1");
    optEncoding[0]->setChecked(true);
    auto* encodings = new QVBoxLayout(fraEncoding);
    encodings->addWidget(optEncoding[0]);
    encodings->addWidget(optEncoding[1]);

    auto* file = new QHBoxLayout;
    file->addWidget(txtExportFile, 1);
    file->addWidget(cmdBrowse);
    QHBoxLayout* buttons = OkCancelRow(this, "&Export");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(file);
    layout->addWidget(fraConvert);
    layout->addWidget(fraEncoding);
    layout->addLayout(buttons);
    // The width is fixed at 480, and the height comes from sizeHint so every row fits.
    resize(480, sizeHint().height());
    // With the name cleared and both first options checked, the fields start as an empty name,
    // csv::kLineFeed and Windows-1252.
    Finish(false); // the values of a dialog closed without an answer
}

void frmExport::Browse() {
    // Without a file service, Browse does nothing and the name has to be typed.
    if (!m_services.files) return;
    platform::SaveFileRequest request;
    request.title = "Export CSV Records To...";
    request.filters = QStringList{"CSV Files (*.csv)", "Text Files (*.txt)", "All Files (*)"};
    request.defaultName = txtExportFile->text().trimmed();
    // The box changes only when the save dialog returns a path; a cancelled dialog leaves the
    // typed name in place.
    if (const auto chosen = m_services.files->SaveFile(request)) txtExportFile->setText(*chosen);
}

void frmExport::Finish(bool keepName) {
    // Clearing before the read makes a rejected dialog yield an empty name, whatever was typed.
    if (!keepName) txtExportFile->clear();
    // For example, "  out.csv " becomes "out.csv". A name made only of spaces becomes empty, which
    // ExportToCsvFile treats as a cancel.
    ExportFileName = txtExportFile->text().trimmed();
    ExportCRLF = optCRLF[1]->isChecked() ? csv::kSlashN : csv::kLineFeed;
    ExportEncoding = optEncoding[1]->isChecked() ? csv::Encoding::Utf8WithBom : csv::Encoding::Windows1252;
}

void frmExport::accept() {
    Finish(true);
    QDialog::accept();
}

// Cancel, Esc and the close box all end without a name.
void frmExport::reject() {
    Finish(false);
    QDialog::reject();
}

int ExportToCsvFile(const platform::Services& services, QWidget* screen,
                    const std::function<ExportEntries()>& entries) {
    QString name, lineBreak;
    csv::Encoding encoding;
    {
        // The dialog is destroyed at the end of this block, before the export runs, so its answers
        // are copied out first.
        frmExport dialog(services, screen);
        dialog.exec();
        name = dialog.ExportFileName;
        lineBreak = dialog.ExportCRLF;
        encoding = dialog.ExportEncoding;
    }
    // An empty name comes from Cancel, Esc, the close box or a blank entry. In each case the
    // function returns -1 before entries is ever called.
    if (name.isEmpty()) return -1;
    const auto error = [&](const QString& what, const csv::ExportResult& r) {
        platform::Message m;
        m.title = "Error!";
        // The text reads, for example, "Unable to create export file." followed by a blank line
        // and then "Error <number>: <description>".
        m.text = what + "\r\n\r\nError " + QString::number(r.errorNumber) + ": " + r.description;
        m.icon = platform::MsgIcon::Error;
        services.messages->Show(m);
    };
    // The screen is disabled and the wait cursor set before entries() runs, so building the entry
    // list is covered as well as writing.
    screen->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportEntries chosen = entries();
    const csv::ExportResult result = csv::ExportEntries(name, lineBreak, chosen.count, chosen.at, encoding);
    QApplication::restoreOverrideCursor();
    // Pending events are handled while the screen is still disabled, so input queued during the
    // export does not reach its controls.
    QApplication::processEvents();
    screen->setEnabled(true);
    // A failed create returns -1 because nothing was written. A failed write returns the count
    // written before the failure.
    if (result.outcome == csv::ExportResult::CreateFailed) {
        error("Unable to create export file.", result);
        return -1;
    }
    if (result.outcome == csv::ExportResult::WriteFailed) {
        error("Error writing to export file.", result);
        return result.written;
    }
    platform::Message done;
    done.title = "Export Completed";
    // For example, "120 records exported to out.csv".
    done.text = QString::number(result.written) + " records exported to " + name;
    done.icon = platform::MsgIcon::Information;
    services.messages->Show(done);
    return result.written;
}
