#pragma once
// Printing the composed envelope: picks the definition's printer, puts the
// saved preferences, paper, source and orientation on the job, tells the
// user what the printer cannot do, and sends every envelope as one job.
#include "envelope/Composer.h"
#include "printing/PrinterPrefs.h"
#include "definitions/Envelopes.h"
#include "envelope/EnvelopeLayout.h"
#include "envelope/PrintEnvelope.h"
#include "printing/EnvelopeDocument.h"

#include <QImage>

namespace platform {
class Printers;
}

// The title of the program's jobs on a queue, by which an unfinished one of
// an earlier run is known.
inline constexpr const char* kEnvelopeJobTitle = "Tolvane Envelopes";
inline constexpr const char* kTestEnvelopeJobTitle = "Tolvane Test Envelope";

struct PrintRequest {
    EnvelopeDefinition definition;
    EnvelopeJob job;
    EnvelopeStyle style;
    const QImage* logo = nullptr;
    bool forceCopies = false;      // "Force Program to Make Each Copy"
    bool suppressWarnings = false; // "Suppress Printer Warnings"
    QString askPrinter;            // the printer picked last for "[Ask Each Time]"
    ImbSettings imb;               // the tracking code of an Intelligent Mail barcode
    QString serialCounter;         // the shared serial-number counter file
    // Set for a page that is no addressed envelope (the editor's test
    // envelope): draws every page instead.
    EnvelopePrintJob::PageDrawing drawPage;
    // The job's name in the print queue; an unfinished job of the same name
    // left on the queue is this program's own and is cancelled first.
    QString title = kEnvelopeJobTitle;
};

// The composed envelope on the selected definition, with the composer's
// print options; `logo` is the prepared logo, or null. The serial counter is
// the caller's to name.
PrintRequest ComposedRequest(const Composer& composer, const EnvelopeDefinition& definition,
                             const QImage* logo, const QString& askPrinter);

// What the job asks of the user; the screens answer.
class PrintPrompts {
public:
    virtual ~PrintPrompts() = default;
    // "Select Printer": the chosen printer's name, or empty for Cancel.
    virtual QString PickPrinter(const QString& defaultPrinter, const QString& askPrinter) = 0;
    // The report of what the printer cannot do: true prints anyway.
    virtual bool PrintAnyway(const QString& printer, const QString& report) = 0;
    virtual void NoPrinter(int errorNumber, const QString& description) = 0;
    // Saved preferences that cannot be used; the job goes on without them.
    virtual void PrefsUnusable(const QString& printer, const QString& problem) = 0;
    // Nothing was printed.
    virtual void JobFailed(const QString& printer, const QString& problem) = 0;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Failed;
    QString queue;      // where the job went
    int jobId = 0;      // the server's job number
    int pagesDrawn = 0; // envelopes drawn, copies included
    int copiesAsked = 1; // the copy count the queue was given
    QString askPrinter; // the request's, or the printer picked now
};

PrintResult PrintJob(const platform::Printers& printers, const PrinterPrefs& prefs, const PrintRequest& request,
                     PrintPrompts& prompts);

// The same envelopes, as many pages as copies, into a PDF file on the
// definition's standard paper. False when the file could not be written.
bool PrintToPdfFile(const QString& path, const PrintRequest& request, QString* error = nullptr);

// Gives each envelope its tracking code when the barcode is an Intelligent
// Mail barcode; with the counter each of the `copies` pages drawn of an
// envelope has its own number, and the job's numbers are taken in one step.
// Gives the problem when the barcode cannot be printed (nothing is printed
// then), else empty.
QString NumberEnvelopes(const PrintRequest& request, EnvelopePages& envelopes, int copies);

// The description given when no printer can be listed.
inline constexpr int kNoPrinterError = 484;
