#pragma once
// The installed print queues and what each offers: paper sizes, paper
// sources, copies and orientation. Sizes are in twips (1440 per inch).
#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

struct PrintQueue {
    QString name;       // the queue name jobs are sent to
    QString printerUri; // where the print server offers the queue
    QString deviceUri;  // where the queue sends its output
    bool isDefault = false;

    bool operator==(const PrintQueue&) const = default;
};

struct PrintQueueList {
    std::vector<PrintQueue> queues;
    QString error; // empty when the print server answered

    // The default queue's name; empty when there is none.
    QString DefaultQueue() const;
};

struct PaperSize {
    QString keyword;  // the queue's own keyword, which jobs name
    QString name;     // the queue's own display name
    QSize twips;      // portrait: width x height
    QMargins margins; // the unprintable edges in twips, portrait

    bool operator==(const PaperSize&) const = default;
};

struct PaperSource {
    QString keyword;
    QString name;

    bool operator==(const PaperSource&) const = default;
};

struct PrintQueueDetails {
    std::vector<PaperSize> sizes;     // in the queue's own order
    std::vector<PaperSource> sources; // in the queue's own order; empty when it has no choice
    bool takesCopies = false;         // the queue makes copies itself
    bool choosesOrientation = false;  // landscape can be asked for
    QString error;                    // empty when the queue was read
};

enum class Orientation { Portrait = 1, Landscape = 2 };

// One PDF document sent to a queue as one job.
struct PdfJob {
    QString title;
    QString paper;  // the queue's paper keyword; empty keeps the queue's own
    QString source; // the queue's source keyword; empty keeps the queue's own
    int copies = 1;
    QByteArray pdf;
};

struct SubmittedJob {
    int id = 0;    // the server's job number; 0 when nothing was queued
    QString error; // empty when the queue took the whole document
};

class Printers {
public:
    virtual ~Printers() = default;
    virtual PrintQueueList Queues() const = 0;
    virtual PrintQueueDetails Details(const QString& queue) const = 0;
    // Sends the document with its paper, source and copies. A job the queue
    // refuses midway is cancelled, so no part of it prints.
    virtual SubmittedJob SubmitPdfJob(const QString& queue, const PdfJob& job) const = 0;

    // The page of the named paper of a queue, in twips, as it is fed in the
    // given orientation; nothing when the queue does not offer that paper.
    std::optional<QSize> PageSize(const QString& queue, const QString& paper, Orientation orientation) const;
};

// The page of a paper in the given orientation: landscape exchanges width
// and height.
QSize PageSize(const PaperSize& paper, Orientation orientation);

} // namespace platform
