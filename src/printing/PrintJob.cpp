/*
 * Turns a composed envelope into a print request, then either sends it to a system print queue or
 * writes it to a PDF file. PrintJob works in a fixed order. It lists the queues and resolves the
 * definition's printer. It cancels this program's leftover job and reads the queue's details. It
 * then applies saved preferences and matches paper, source and orientation, gathering what the
 * queue cannot do into a report the user may refuse. Last it numbers the envelopes, starts the PDF
 * job, writes the document and finishes it. Every early return leaves the outcome at its Failed
 * default unless it set Cancelled.
 */
#include "printing/PrintJob.h"

#include "definitions/Envelopes.h"
#include "definitions/QueueMedia.h"
#include "platform/Printers.h"
#include "printing/EnvelopeDocument.h"
#include "printing/PrinterNames.h"
#include "printing/PrinterReport.h"
#include "printing/PrintableArea.h"
#include "printing/SerialCounter.h"

#include <QSaveFile>

namespace {

using platform::Orientation;

// The system's own error text, when it gave one, follows the general advice after a blank line.
QString NoPrinterDescription(const platform::PrintQueueList& list) {
    QString text = "Problem getting printer information from the system. Make sure the printer is set up "
                   "correctly.";
    if (!list.error.isEmpty()) text += "\r\n\r\n" + list.error;
    return text;
}

// The page the queue is sent: the paper it takes for the definition, else
// its own default, in the orientation it takes.
PageSetup QueuePage(const platform::PaperSize* paper, const EnvelopeDefinition& definition,
                    Orientation orientation) {
    // Starts from the definition's standard page, so everything but paper and orientation stays as
    // the definition has it.
    PageSetup page = StandardPageSetup(definition);
    // Twips are twentieths of a point: a 4.125 by 9.5 in size of 5940 by 13680 twips becomes 297
    // by 684 pt, and ExactMatch keeps that size rather than snapping it to a nearby standard one.
    if (paper)
        page.paper = QPageSize(QSizeF(paper->twips) / 20.0, QPageSize::Point, paper->name, QPageSize::ExactMatch);
    // Any value other than Landscape, an unset one included, gives Portrait.
    page.orientation = orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return page;
}

} // namespace

// drawPage and serialCounter stay empty and the title keeps its default; the caller sets them.
PrintRequest ComposedRequest(const Composer& composer, const EnvelopeDefinition& definition,
                             const QImage* logo, const QString& askPrinter) {
    PrintRequest request;
    request.definition = definition;
    request.job = composer.Job();
    request.style = composer.Style();
    request.logo = logo;
    request.forceCopies = composer.ForceCopies();
    request.suppressWarnings = composer.SuppressWarnings();
    request.askPrinter = askPrinter;
    request.imb = composer.Imb();
    return request;
}

QString NumberEnvelopes(const PrintRequest& request, EnvelopePages& envelopes, int copies) {
    // Only an Intelligent Mail barcode is numbered, and a page drawing (the test envelope) carries
    // no addresses to number.
    if (request.style.barcodeKind != BarcodeKind::IntelligentMail || request.drawPage) return {};
    const ImbSettings& imb = request.imb;
    // A settings problem stops the whole job: the text is shown and nothing prints.
    if (const imb::TrackingIssue issue = CheckImbSettings(imb); !issue.text.isEmpty())
        return "The Intelligent Mail barcode cannot be printed. " + issue.text +
               " Set it in Options, Intelligent Mail Barcode Settings.";
    if (!imb.counter) {
        envelopes.SetTracking(imb, std::nullopt, copies);
        return {};
    }
    // Every drawn page takes its own serial, all in one call: 30 envelopes at 3 drawn copies take
    // 90. qint64 keeps the product from overflowing, and a copy count below 1 counts as 1.
    const qint64 pages = qint64(envelopes.size()) * std::max(1, copies);
    const SerialRange range = TakeSerials(request.serialCounter, pages, LargestSerial(imb.code.mailerId));
    // When the counter cannot supply the range its error is returned and no envelope is numbered.
    if (!range.error.isEmpty()) return range.error;
    envelopes.SetTracking(imb, range.first, copies);
    return {};
}

PrintResult PrintJob(const platform::Printers& printers, const PrinterPrefs& prefs, const PrintRequest& request,
                     PrintPrompts& prompts) {
    PrintResult result;
    result.askPrinter = request.askPrinter;
    const EnvelopeDefinition& definition = request.definition;

    const platform::PrintQueueList list = printers.Queues();
    // With no queue at all the user gets the fixed error number and the description, and nothing
    // else is tried.
    if (list.queues.empty()) {
        prompts.NoPrinter(kNoPrinterError, NoPrinterDescription(list));
        return result;
    }
    const QString defaultQueue = DefaultOrFirstQueue(list);

    // Trimmed so stray spaces in the stored name do not miss a match or a choice.
    QString wanted = definition.Printer.trimmed();
    if (wanted == kDefaultPrinterChoice) {
        wanted = ShortPrinterName(defaultQueue);
    } else if (wanted == kAskPrinterChoice) {
        const QString picked = prompts.PickPrinter(defaultQueue, request.askPrinter);
        // An empty pick is Cancel; result.askPrinter keeps the request's value.
        if (picked.isEmpty()) {
            result.outcome = PrintOutcome::Cancelled;
            return result;
        }
        wanted = ShortPrinterName(picked);
        // The full picked name goes back so the caller can offer it next time.
        result.askPrinter = picked;
    }

    PrinterReport report;
    const platform::PrintQueue* found = QueueByShortName(list, wanted);
    // A short name matching no queue falls back to the default queue, and the report names both.
    const QString queue = found ? found->name : defaultQueue;
    const QString inUse = ShortPrinterName(queue);
    if (inUse != wanted) report.AddNotInstalled(wanted, inUse);
    // Only this program's own unfinished job: other users' jobs are theirs.
    printers.CancelUnfinishedJobs(queue, request.title);
    result.queue = queue;

    const platform::PrintQueueDetails details = printers.Details(queue);
    // Without the details nothing about media can be checked, so the job stops here.
    if (!details.error.isEmpty()) {
        prompts.JobFailed(inUse, details.error);
        return result;
    }

    platform::JobOptions options;
    options.title = request.title;
    // Only a non-empty preferences file is read. An unusable one is reported, but whatever lines
    // did parse still apply, filtered to what this queue offers.
    if (prefs.PrinterPrefsExist(inUse)) {
        const PrinterPrefsRead saved = prefs.LoadPrinterPrefs(inUse);
        if (!saved.problem.isEmpty()) prompts.PrefsUnusable(inUse, saved.problem);
        options.settings = ApplyPrinterPrefs(saved.settings, details);
    }

    const QueueMedia media(details);
    const platform::PaperSize* paper = media.Size(definition.PaperSize);
    // A size the queue does not list leaves options.paper unset and is reported with the queue's
    // default size, or with none when it lists no sizes.
    if (paper)
        options.paper = paper->keyword;
    else
        report.AddPaperSize(definition.PaperSizeText,
                            media.sizes.empty() ? std::nullopt : std::optional(media.SizeEntry(media.defaultSize)));
    // A PaperSource of 0 sets no source and is not reported.
    if (definition.PaperSource != 0) {
        if (const platform::PaperSource* source = media.Source(definition.PaperSource))
            options.source = source->keyword;
        else
            report.AddPaperSource(definition.PaperSourceText,
                                  media.sources.empty() ? std::nullopt
                                                        : std::optional(media.SourceEntry(media.defaultSource)));
    }
    // 1 is taken on any queue, 2 only when the driver lets orientation be chosen. Any other value,
    // 0 included, is reported with Portrait as what the queue uses, and options.orientation stays
    // unset for the margin check and the page.
    const bool orientationTaken =
        definition.Orientation == 1 || (definition.Orientation == 2 && details.choosesOrientation);
    if (orientationTaken)
        options.orientation = Orientation(definition.Orientation);
    else
        report.AddOrientation(definition.Orientation, int(Orientation::Portrait));
    // The test envelope shows the printable area itself.
    if (paper && !request.drawPage) {
        // A logo counts only when a non-null image was given.
        const bool logoDrawn = request.logo && !request.logo->isNull();
        report.AddOutsidePrintableArea(
            TooCloseToEdges(definition, request.style.logo, logoDrawn,
                            PrintableMargins(*paper, options.orientation == Orientation::Landscape)));
    }

    // The report is shown only when it holds something and warnings are not suppressed; answering
    // no cancels.
    if (!report.IsEmpty() && !request.suppressWarnings && !prompts.PrintAnyway(inUse, report.Text())) {
        result.outcome = PrintOutcome::Cancelled;
        return result;
    }

    // 0 becomes 1 and 250 becomes 99.
    const int copies = std::clamp(request.job.Copies, 1, 99);
    int drawn = copies;
    // Envelopes numbered by the counter differ: the program makes each copy.
    const bool numbered = request.style.barcodeKind == BarcodeKind::IntelligentMail && request.imb.counter;
    // The queue makes the copies only where allowed; drawn then drops to 1. Otherwise each copy is
    // drawn as its own page.
    if (!request.forceCopies && !numbered && copies > 1 && details.takesCopies) {
        options.copies = copies;
        drawn = 1;
    }
    result.copiesAsked = options.copies;

    EnvelopePages envelopes(request.job);
    // Given drawn, not copies: a numbered job keeps drawn equal to copies, so each drawn page gets
    // its own serial.
    if (const QString problem = NumberEnvelopes(request, envelopes, drawn); !problem.isEmpty()) {
        prompts.JobFailed(inUse, problem);
        return result;
    }
    // When the definition's paper was refused, the page is laid out on the queue's default size;
    // if that is null too, QueuePage keeps the standard paper.
    const platform::PaperSize* fed = paper ? paper : media.Size(media.defaultSize);
    const EnvelopeDocument document{definition, QueuePage(fed, definition, options.orientation),
                                    envelopes,  drawn,
                                    request.style, request.logo, request.drawPage};
    // Started only after every check and numbering has passed, so a refused report or bad barcode
    // leaves no job on the queue.
    platform::StartedJob started = printers.StartPdfJob(queue, options);
    if (!started.job) {
        prompts.JobFailed(inUse, started.error);
        return result;
    }
    if (!WriteEnvelopeDocument(started.job->Document(), document)) {
        // The error text is read before reset, because reset destroys the job and its document.
        const QString problem = started.job->Document().errorString();
        started.job.reset(); // cancels what the queue has of it
        prompts.JobFailed(inUse, problem);
        return result;
    }
    const platform::SubmittedJob submitted = started.job->Finish();
    if (!submitted.error.isEmpty()) {
        prompts.JobFailed(inUse, submitted.error);
        return result;
    }
    result.outcome = PrintOutcome::Printed;
    result.jobId = submitted.id;
    // Pages this program drew: 10 envelopes at 3 drawn copies give 30, but only 10 when the queue
    // makes the copies.
    result.pagesDrawn = int(envelopes.size()) * drawn;
    return result;
}

// With no queue, every copy is drawn as its own page on the definition's standard paper.
bool PrintToPdfFile(const QString& path, const PrintRequest& request, QString* error) {
    EnvelopePages envelopes(request.job);
    const int copies = std::clamp(request.job.Copies, 1, 99);
    if (const QString problem = NumberEnvelopes(request, envelopes, copies); !problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    const EnvelopeDocument document{request.definition, StandardPageSetup(request.definition), envelopes,
                                    copies, request.style, request.logo, request.drawPage};
    QSaveFile file(path);
    // QSaveFile replaces the file at path only when commit succeeds, so a failed write leaves any
    // earlier file there untouched.
    const bool written = file.open(QIODevice::WriteOnly) && WriteEnvelopeDocument(file, document) && file.commit();
    if (!written && error) *error = file.errorString();
    return written;
}
