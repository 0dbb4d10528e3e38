#pragma once
// The printing preferences of one printer as the queue's driver offers them
// (media type, quality, envelope feed, ...), saved as the printer's custom
// preferences for envelopes.
#include "printing/PrinterPrefs.h"

#include <QDialog>

#include <map>

class QComboBox;

namespace platform {
class Printers;
struct Services;
} // namespace platform

class frmPrinterPrefs : public QDialog {
    Q_OBJECT
public:
    // Starts from the saved settings, else from the queue's defaults.
    frmPrinterPrefs(const QString& printer, const platform::PrintQueueDetails& queue, const PrinterSettings& saved,
                    QWidget* parent = nullptr);

    // Every option as it stands in the dialog.
    PrinterSettings Chosen() const;

private:
    std::map<QString, QComboBox*> m_boxes; // by option keyword
    std::vector<QString> m_order;
};

// Lets the user set the printer's preferences and saves what differs from
// the queue's defaults: closing without a change leaves no file, and Cancel
// changes nothing. True when the printer has preferences afterwards.
bool EditPrinterPrefs(const platform::Services& services, const PrinterPrefs& prefs, const QString& printer,
                      QWidget* parent);

// Asks, then deletes the printer's preferences.
void RemovePrinterPrefs(const platform::Services& services, const PrinterPrefs& prefs, const QString& printer);
