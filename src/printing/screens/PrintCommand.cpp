/*
 * Connects the print job to the screen. ScreenPrintPrompts answers PrintJob's questions with
 * message boxes and the Select Printer dialog. PrintEnvelopes builds those prompts and runs the
 * job on the platform printers. PrintEnvelopesToPdf asks for a file name and passes the request to
 * PrintToPdfFile. All messages go through the Services' message service: without it, notices are
 * dropped and PrintAnyway answers no.
 */
#include "printing/screens/PrintCommand.h"

#include "platform/MessageBoxes.h"
#include "platform/Printers.h"
#include "platform/Services.h"
#include "platform/UserServices.h"
#include "printing/PrinterReport.h"
#include "printing/screens/frmPickPrinter.h"

#include <QStandardPaths>

using platform::Message;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Only shows the message when a message service exists; otherwise the message is dropped.
void Show(const platform::Services& services, const Message& message) {
    if (services.messages) services.messages->Show(message);
}

} // namespace

QString ScreenPrintPrompts::PickPrinter(const QString& defaultPrinter, const QString& askPrinter) {
    QStringList names;
    // Without a printer service the dialog opens with an empty list; otherwise it lists the
    // queues' full names.
    if (m_services.printers)
        for (const platform::PrintQueue& queue : m_services.printers->Queues().queues) names << queue.name;
    frmPickPrinter dialog(names, [this] { m_services.Beep(); }, m_parent);
    dialog.PrinterName = defaultPrinter;
    dialog.AskPrinter = askPrinter;
    // frmPickPrinter::exec clears PrinterName on Cancel, so an empty return means no printer was
    // chosen.
    dialog.exec();
    return dialog.PrinterName;
}

bool ScreenPrintPrompts::PrintAnyway(const QString& printer, const QString& report) {
    // With no way to ask, the job is treated as declined.
    if (!m_services.messages) return false;
    return m_services.messages->Show({PrintAnywayQuestion(printer, report), PrintAnywayTitle(printer),
                                      MsgButtons::YesNo, MsgIcon::Question}) == platform::MsgAnswer::Yes;
}

void ScreenPrintPrompts::NoPrinter(int errorNumber, const QString& description) {
    Show(m_services, {QString("Error Number: %1\r\n\r\n%2").arg(errorNumber).arg(description), "Printer Error",
                      MsgButtons::Ok, MsgIcon::Error});
}

void ScreenPrintPrompts::PrefsUnusable(const QString& printer, const QString& problem) {
    Show(m_services, {"The custom printer preferences saved for the " + printer + " printer cannot be used: " +
                          problem + "\r\n\r\nThe envelope is printed with the printer's own settings.",
                      "Printer Preferences", MsgButtons::Ok, MsgIcon::Exclamation});
}

void ScreenPrintPrompts::JobFailed(const QString& printer, const QString& problem) {
    Show(m_services, {"The envelope could not be printed on " + printer + ".\r\n\r\n" + problem +
                          "\r\n\r\nNothing was printed.",
                      "Printer Error", MsgButtons::Ok, MsgIcon::Error});
}

PrintResult PrintEnvelopes(const platform::Services& services, const PrinterPrefs& prefs,
                           const PrintRequest& request, QWidget* parent) {
    ScreenPrintPrompts prompts(services, parent);
    // Without a printer service the job never runs; the user gets kNoPrinterError and a default
    // PrintResult is returned.
    if (!services.printers) {
        prompts.NoPrinter(kNoPrinterError, "There is no print service on this computer.");
        return {};
    }
    return PrintJob(*services.printers, prefs, request, prompts);
}

bool PrintEnvelopesToPdf(const platform::Services& services, const PrintRequest& request) {
    if (!services.files) return false;
    platform::OpenFileRequest ask;
    ask.title = kPdfFileTitle;
    ask.filters = QStringList{"PDF Files (*.pdf)"};
    // In the user's documents, not the shared database folder.
    ask.defaultName = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Envelopes.pdf";
    std::optional<QString> path = services.files->SaveFile(ask);
    if (!path) return false;
    // The comparison ignores case, so "Jan" becomes "Jan.pdf" but "Jan.PDF" is kept as typed.
    if (!path->endsWith(".pdf", Qt::CaseInsensitive)) *path += ".pdf";
    QString error;
    // On failure PrintToPdfFile fills `error`, which is shown together with the path.
    if (PrintToPdfFile(*path, request, &error)) return true;
    Show(services, {"The envelopes could not be saved as " + *path + ".\r\n\r\n" + error, kPdfFileTitle,
                    MsgButtons::Ok, MsgIcon::Error});
    return false;
}
