#pragma once
// The installed print queues and what each offers: paper sizes, paper
// sources, copies and orientation. Sizes are in twips (1440 per inch).
#include <QMargins>
#include <QIODevice>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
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

// A setting of a queue that its driver's preferences offer (media type,
// quality, ...), with its choices; values go to CUPS as data only.
struct QueueChoice {
    QString keyword;
    QString name;

    bool operator==(const QueueChoice&) const = default;
};

struct QueueOption {
    QString keyword;
    QString name;
    std::vector<QueueChoice> choices;
    QString defaultChoice;

    bool operator==(const QueueOption&) const = default;
};

struct PrintQueueDetails {
    std::vector<PaperSize> sizes;     // in the queue's own order
    std::vector<PaperSource> sources; // in the queue's own order; empty when it has no choice
    QString defaultSize;              // keywords of what the queue uses unless told
    QString defaultSource;
    std::vector<QueueOption> options; // its other settings, paper and source aside
    bool takesCopies = false;         // the queue makes copies itself
    bool choosesOrientation = false;  // landscape can be asked for
    QString error;                    // empty when the queue was read
};

enum class Orientation { Portrait = 1, Landscape = 2 };

// What a job asks of its queue. Empty texts keep the queue's own choice.
struct JobOptions {
    QString title;
    QString paper;  // the queue's paper keyword
    QString source; // the queue's source keyword
    Orientation orientation = Orientation::Portrait;
    int copies = 1;
    std::vector<std::pair<QString, QString>> settings; // further queue options, for this job only
};

struct SubmittedJob {
    int id = 0;    // the server's job number; 0 when nothing was queued
    QString error; // empty when the queue took the whole document
};

// A job whose document is being sent: written page by page, never held
// whole. Dropping it unfinished cancels it, so no part of it prints.
class QueueJob {
public:
    virtual ~QueueJob() = default;
    // Sequential and write-only; a write fails once the queue has refused.
    virtual QIODevice& Document() = 0;
    // Ends the document and reads the queue's answer.
    virtual SubmittedJob Finish() = 0;
};

struct StartedJob {
    std::unique_ptr<QueueJob> job; // null when the queue refused the job
    int id = 0;                    // the server's job number
    QString error;
};

class Printers {
public:
    virtual ~Printers() = default;
    virtual PrintQueueList Queues() const = 0;
    virtual PrintQueueDetails Details(const QString& queue) const = 0;
    // Opens a job for one PDF document.
    virtual StartedJob StartPdfJob(const QString& queue, const JobOptions& options) const = 0;
    // Cancels this user's jobs on the queue that carry the title and whose
    // document never finished arriving (a run that stopped midway). Other
    // users' and programs' jobs are never touched.
    virtual void CancelUnfinishedJobs(const QString& queue, const QString& title) const = 0;

    // A whole document sent as one job.
    SubmittedJob SubmitPdfJob(const QString& queue, const JobOptions& options, const QByteArray& pdf) const;

    // The page of the named paper of a queue, in twips, as it is fed in the
    // given orientation; nothing when the queue does not offer that paper.
    std::optional<QSize> PageSize(const QString& queue, const QString& paper, Orientation orientation) const;
};

// The page of a paper in the given orientation: landscape exchanges width
// and height.
QSize PageSize(const PaperSize& paper, Orientation orientation);

} // namespace platform
