#pragma once
// How printers and their media are named to the user: definitions store a
// printer's short name, and reports and the editor show each paper size and
// source as "[020] Envelope #10".
#include "definitions/PaperNumbers.h"

#include <QString>

#include <optional>

// The text after the last backslash or colon, trimmed; the whole name,
// trimmed, when it has neither.
QString ShortPrinterName(const QString& name);

// The queue with this short name; null when there is none.
const platform::PrintQueue* QueueByShortName(const platform::PrintQueueList& list, const QString& shortName);

// The system's default queue, or the first one listed when the system names
// none; empty when there are no queues.
QString DefaultOrFirstQueue(const platform::PrintQueueList& list);

// "[" + the number with at least three digits + "] " + the name cut to
// maxLength characters, code-0 characters removed.
QString MediaListEntry(int number, const QString& name, int maxLength);

inline constexpr int kPaperNameLength = 64;
inline constexpr int kSourceNameLength = 24;

// A queue's paper sizes and sources with their numbers, and the numbers of
// what the queue uses when not told (0 when it names none or has no list).
struct QueueMedia {
    std::vector<NumberedPaper> sizes;
    std::vector<NumberedSource> sources;
    int defaultSize = 0;
    int defaultSource = 0;

    explicit QueueMedia(const platform::PrintQueueDetails& details);

    const platform::PaperSize* Size(int number) const;
    const platform::PaperSource* Source(int number) const;
    // The list entry of a number; its name is empty when the queue has no
    // such number.
    QString SizeEntry(int number) const;
    QString SourceEntry(int number) const;
};
