#pragma once
// The print commands of the main window: the print job with its questions
// asked on screen, and the same envelopes written to a PDF file.
#include "printing/PrintJob.h"

class QWidget;

namespace platform {
struct Services;
}

// The job's questions as message boxes and the "Select Printer" screen.
class ScreenPrintPrompts : public PrintPrompts {
public:
    ScreenPrintPrompts(const platform::Services& services, QWidget* parent)
        : m_services(services), m_parent(parent) {}

    QString PickPrinter(const QString& defaultPrinter, const QString& askPrinter) override;
    bool PrintAnyway(const QString& printer, const QString& report) override;
    void NoPrinter(int errorNumber, const QString& description) override;
    void PrefsUnusable(const QString& printer, const QString& problem) override;
    void JobFailed(const QString& printer, const QString& problem) override;

private:
    const platform::Services& m_services;
    QWidget* m_parent;
};

PrintResult PrintEnvelopes(const platform::Services& services, const PrinterPrefs& prefs,
                           const PrintRequest& request, QWidget* parent);

// Asks for the file, then writes it; false when cancelled or not written.
bool PrintEnvelopesToPdf(const platform::Services& services, const PrintRequest& request);

inline constexpr const char* kPdfFileTitle = "Print to PDF File";
