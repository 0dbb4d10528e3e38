/*
 * Helpers shared by every Printers backend: finding the default queue, turning a paper's portrait
 * size into the page as it is fed, and sending a whole PDF through the backend's page-by-page job.
 */
#include "platform/Printers.h"

#include <algorithm>

namespace platform {

QString PrintQueueList::DefaultQueue() const {
    auto found = std::find_if(queues.begin(), queues.end(), [](const PrintQueue& q) { return q.isDefault; });
    // The first queue flagged as default wins; an empty list gives an empty name.
    return found == queues.end() ? QString() : found->name;
}

QSize PageSize(const PaperSize& paper, Orientation orientation) {
    // For example, a 12240 x 15840 paper comes back as 15840 x 12240 in landscape.
    return orientation == Orientation::Landscape ? paper.twips.transposed() : paper.twips;
}

SubmittedJob Printers::SubmitPdfJob(const QString& queue, const JobOptions& options, const QByteArray& pdf) const {
    StartedJob started = StartPdfJob(queue, options);
    if (!started.job) return {0, started.error};
    // A short write means the queue refused the document.
    if (started.job->Document().write(pdf) != pdf.size()) {
        const QString error = started.job->Document().errorString();
        // Dropping the unfinished job cancels it, so no part of the document prints.
        started.job.reset();
        return {0, QString("%1 did not take the document: %2").arg(queue, error)};
    }
    return started.job->Finish();
}

std::optional<QSize> Printers::PageSize(const QString& queue, const QString& paper,
                                        Orientation orientation) const {
    // A queue that could not be read has no sizes, so it gives nothing.
    const PrintQueueDetails details = Details(queue);
    for (const PaperSize& size : details.sizes)
        if (size.keyword == paper) return platform::PageSize(size, orientation);
    return std::nullopt;
}

} // namespace platform
