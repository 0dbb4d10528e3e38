/*
 * Numbers a queue's paper sizes and sources once, at construction, and finds each one by its
 * number. It also builds the "[020] Name" text that the lists show. PrintableMargins converts a
 * paper's margins into inches for the page as it lies.
 */
#include "definitions/QueueMedia.h"

#include "platform/Twips.h"

QString MediaListEntry(int number, const QString& name, int maxLength) {
    QString cleaned = name.left(maxLength);
    cleaned.remove(QChar(0));
    // The number is padded to three digits, never cut: 20 gives "[020]" and 1234 gives "[1234]".
    // The name is cut before code-0 characters are removed, so the result can be shorter than
    // maxLength.
    return QString("[%1] %2").arg(number, 3, 10, QChar('0')).arg(cleaned);
}

QueueMedia::QueueMedia(const platform::PrintQueueDetails& details)
    : sizes(NumberPaperSizes(details.sizes)), sources(NumberPaperSources(details.sources)) {
    for (const NumberedPaper& p : sizes)
        if (p.paper.keyword == details.defaultSize) defaultSize = p.number;
    for (const NumberedSource& s : sources)
        if (s.source.keyword == details.defaultSource) defaultSource = s.number;
}

const platform::PaperSize* QueueMedia::Size(int number) const {
    for (const NumberedPaper& p : sizes)
        if (p.number == number) return &p.paper;
    return nullptr;
}

const platform::PaperSource* QueueMedia::Source(int number) const {
    for (const NumberedSource& s : sources)
        if (s.number == number) return &s.source;
    return nullptr;
}

QString QueueMedia::SizeEntry(int number) const {
    const platform::PaperSize* paper = Size(number);
    return MediaListEntry(number, paper ? paper->name : QString(), kPaperNameLength);
}

QString QueueMedia::SourceEntry(int number) const {
    const platform::PaperSource* source = Source(number);
    return MediaListEntry(number, source ? source->name : QString(), kSourceNameLength);
}

QMarginsF PrintableMargins(const platform::PaperSize& paper, bool landscape) {
    const QMargins& m = paper.margins;
    const auto in = [](int edge) { return twips::ToInches(edge); };
    // For example, margins of left 1, top 2, right 3 and bottom 4 inches lie as left 4, top 1,
    // right 2 and bottom 3 on a landscape page.
    if (landscape) return {in(m.bottom()), in(m.left()), in(m.top()), in(m.right())};
    return {in(m.left()), in(m.top()), in(m.right()), in(m.bottom())};
}
