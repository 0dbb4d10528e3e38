/*
 * Makes the paper and source lists the definitions editor offers, as numbered entries whose text
 * comes from MediaListEntry with a fixed name length. The fixed lists keep the standard tables'
 * order, while a queue's lists are sorted by text. The rest is inch arithmetic rounded to
 * thousandths, which gives the automatic address positions and the Height and Width rule, plus the
 * two definitions a new office starts with.
 */
#include "definitions/DefinitionRules.h"

#include "definitions/PaperNumbers.h"

#include <algorithm>
#include <cmath>

std::vector<MediaEntry> FixedPaperEntries() {
    std::vector<MediaEntry> entries;
    for (const StandardPaper& paper : StandardPaperSizes())
        entries.push_back({paper.number, MediaListEntry(paper.number, paper.name, kPaperNameLength)});
    return entries;
}

namespace {

// Number 0 is kept outside the standard source table and is always placed first by both
// source-list builders.
const MediaEntry kDriverDefaultSource{0, "[000] Use Driver Default"};

} // namespace

std::vector<MediaEntry> FixedSourceEntries() {
    std::vector<MediaEntry> entries{kDriverDefaultSource};
    for (const StandardSource& source : StandardPaperSources())
        entries.push_back({source.number, MediaListEntry(source.number, source.name, kSourceNameLength)});
    return entries;
}

namespace {

// A stable sort keeps entries with equal text in the queue's own order; QString's operator<
// compares by code unit, so the order is case-sensitive.
void SortByText(std::vector<MediaEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MediaEntry& a, const MediaEntry& b) { return a.text < b.text; });
}

} // namespace

std::vector<MediaEntry> QueuePaperEntries(const QueueMedia& media) {
    std::vector<MediaEntry> entries;
    for (const NumberedPaper& p : media.sizes)
        entries.push_back({p.number, MediaListEntry(p.number, p.paper.name, kPaperNameLength)});
    SortByText(entries);
    return entries;
}

std::vector<MediaEntry> QueueSourceEntries(const QueueMedia& media) {
    std::vector<MediaEntry> entries;
    for (const NumberedSource& s : media.sources)
        entries.push_back({s.number, MediaListEntry(s.number, s.source.name, kSourceNameLength)});
    SortByText(entries);
    // Inserted after the sort, so it stays first whatever its text would sort to.
    entries.insert(entries.begin(), kDriverDefaultSource);
    return entries;
}

// A linear search where the first entry with the number wins; floats match the QSizeF constructor.
QSizeF FixedPaperInches(int number, bool landscape) {
    for (const StandardPaper& paper : StandardPaperSizes())
        if (paper.number == number) {
            const QSizeF size(float(paper.width), float(paper.height));
            return landscape ? size.transposed() : size;
        }
    return {0, 0};
}

// std::nearbyint follows the current rounding mode, which is round-half-even by default. For
// example, 2.0625 * 1000 = 2062.5 becomes 2062, giving 2.062.
double RoundThousandths(double value) { return std::nearbyint(value * 1000.0) / 1000.0; }

AddressPosition AutoMailingPosition(double envelopeWidth, double envelopeHeight) {
    // For a 9.5 by 4.125 envelope, x = 4.75 - 0.5 = 4.25 and y = 2.0625, which rounds to 2.062. An
    // envelope under an inch wide gets x clamped to 0.
    return {RoundThousandths(std::max(0.0, envelopeWidth / 2 - 0.5)), RoundThousandths(envelopeHeight / 2)};
}

double LeftEnvelopeSize(double value, double paperSize) {
    // For example, value 0 with paper 4.125 gives 4.125, and value 0.5 gives 1.
    double size = RoundThousandths(value);
    if (size <= 0) size = RoundThousandths(paperSize);
    return size < 1 ? 1 : size;
}

// Only the half sheet sets EnvCustom and its own height and width; COM-10 leaves those at
// EnvelopeDefinition's defaults.
std::vector<EnvelopeDefinition> StandardDefinitions() {
    EnvelopeDefinition com10;
    com10.Name = "COM-10";
    com10.Printer = kDefaultPrinterChoice;
    com10.PaperSize = 20;
    com10.PaperSource = 0;
    com10.Orientation = 2;

    EnvelopeDefinition half;
    half.Name = "Half Sheet - 6\" X 9\"";
    half.Printer = kDefaultPrinterChoice;
    half.PaperSize = 28;
    half.PaperSource = 0;
    half.Orientation = 2;
    half.EnvCustom = true;
    half.EnvHeight = 6;
    half.EnvWidth = 9;
    return {com10, half};
}
