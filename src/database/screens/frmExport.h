#pragma once
// The file name and line-break treatment of a CSV export, and the export
// itself with its messages, shared by every screen that exports addresses.
#include "address/AddressRecord.h"
#include "database/CsvExport.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;
class QRadioButton;

namespace platform {
struct Services;
}

class frmExport : public QDialog {
    Q_OBJECT
public:
    explicit frmExport(const platform::Services& services, QWidget* parent = nullptr);

    // Set when the dialog closes: the name without surrounding spaces (empty
    // after Cancel or the close box) and the line-break replacement.
    QString ExportFileName;
    QString ExportCRLF;
    csv::Encoding ExportEncoding = csv::Encoding::Windows1252;

public slots:
    void accept() override;
    void reject() override;

private:
    void Browse();
    void Finish(bool keepName);

    const platform::Services& m_services;
    QLineEdit* txtExportFile;
    std::array<QRadioButton*, 2> optCRLF{};
    std::array<QRadioButton*, 2> optEncoding{};
};

// The entries to export, asked for once the user has chosen the file.
struct ExportEntries {
    qsizetype count = 0;
    std::function<const AddressRecord&(qsizetype)> at;
};

// Asks for the file, writes the header and the entries, and reports the
// outcome. `screen` is disabled while writing. Gives the entries written
// (-1 when nothing was written because the user cancelled).
int ExportToCsvFile(const platform::Services& services, QWidget* screen,
                    const std::function<ExportEntries()>& entries);
