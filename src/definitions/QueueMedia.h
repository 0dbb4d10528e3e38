#pragma once
// A queue's paper sizes and sources as definitions name them: each with its
// number, shown to the user as "[020] Envelope #10".
#include "definitions/PaperNumbers.h"

#include <QMarginsF>
#include <QString>

#include <vector>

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

// The edges of a paper the printer cannot print on, in inches, as the page
// lies: a landscape page is the portrait paper turned a quarter to the left,
// so its left edge is the paper's bottom edge.
QMarginsF PrintableMargins(const platform::PaperSize& paper, bool landscape);
