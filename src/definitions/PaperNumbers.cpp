/*
 * Gives each paper size and source a queue reports the number the standard tables assign it, so a
 * stored number finds the same medium on another workstation. Sizes are matched by their
 * dimensions against kPapers, first as reported and then turned. Sources are matched by their
 * keyword or name, reduced to one word, against the word lists in kSources. Within one call, a set
 * of the numbers already taken keeps every number unique. Media left without a standard number are
 * numbered from kFirstQueueMediaNumber in the queue's order.
 */
#include "definitions/PaperNumbers.h"

#include "platform/Twips.h"

#include <QSet>

#include <array>
#include <cmath>

namespace {

// Millimetre sizes are kept as the standard gives them: the millimetres
// divided by 25.4 in single precision.
constexpr std::array<StandardPaper, 41> kPapers{{
    {1, "Letter, 8 1/2 X 11 in.", 8.5, 11},
    {2, "Letter Small, 8 1/2 X 11 in.", 8.5, 11},
    {3, "Tabloid, 11 X 17 in.", 11, 17},
    {4, "Ledger, 17 X 11 in.", 17, 11},
    {5, "Legal, 8 1/2 X 14 in.", 8.5, 14},
    {6, "Statement, 5 1/2 X 8 1/2 in.", 5.5, 8.5},
    {7, "Executive, 7 1/2 X 10 1/2 in.", 7.5, 10.5},
    {8, "A3, 297 X 420 mm", 11.692913, 16.535433},
    {9, "A4, 210 X 297 mm", 8.267716, 11.692913},
    {10, "A4 Small, 210 X 297 mm", 8.267716, 11.692913},
    {11, "A5, 148 X 210 mm", 5.8267717, 8.267716},
    {12, "B4, 250 X 354 mm", 9.84252, 13.937008},
    {13, "B5, 182 X 257 mm", 7.1653543, 10.118111},
    {14, "Folio, 8 1/2 X 13 in.", 8.5, 13},
    {15, "Quarto, 215 X 275 mm", 8.464567, 10.826772},
    {16, "10 X 14 in.", 10, 14},
    {17, "11 X 17 in.", 11, 17},
    {18, "Note, 8 1/2 X 11 in.", 8.5, 11},
    {19, "Envelope #9, 3 7/8 X 8 7/8 in.", 3.875, 8.875},
    {20, "Envelope #10, 4 1/8 X 9 1/2 in.", 4.125, 9.5},
    {21, "Envelope #11, 4 1/2 X 10 3/8 in.", 4.5, 10.375},
    {22, "Envelope #12, 4 1/2 X 11 in.", 4.5, 11},
    {23, "Envelope #14, 5 X 11 1/2 in.", 5, 11.5},
    {24, "C size sheet, 17 X 22 in.", 17, 22},
    {25, "D size sheet, 22 X 34 in.", 22, 34},
    {26, "E size sheet, 34 X 44 in.", 34, 44},
    {27, "Envelope DL, 110 X 220 mm", 4.3307085, 8.661417},
    {28, "Envelope C5, 162 X 229 mm", 6.3779526, 9.015748},
    {29, "Envelope C3, 324 X 458 mm", 12.755905, 18.031496},
    {30, "Envelope C4, 229 X 324 mm", 9.015748, 12.755905},
    {31, "Envelope C6, 114 X 162 mm", 4.4881887, 6.3779526},
    {32, "Envelope C65, 114 X 229 mm", 4.4881887, 9.015748},
    {33, "Envelope B4, 250 X 353 mm", 9.84252, 13.897637},
    {34, "Envelope B5, 176 X 250 mm", 6.929134, 9.84252},
    {35, "Envelope B6, 176 X 125 mm", 6.929134, 4.92126},
    {36, "Envelope, 110 X 230 mm", 4.3307085, 9.055119},
    {37, "Envelope Monarch, 3 7/8 X 7 1/2 in.", 3.875, 7.5},
    {38, "Envelope, 3 5/8 X 6 1/2 in.", 3.625, 6.5},
    {39, "U.S. Standard Fanfold, 14 7/8 X 11 in.", 14.875, 11},
    {40, "German Standard Fanfold, 8 1/2 X 12 in.", 8.5, 12},
    {41, "German Legal Fanfold, 8 1/2 X 13 in.", 8.5, 13},
}};

// Each source with the words queues use for it in their keywords and names,
// lower case with only letters and digits kept.
constexpr std::array<StandardSource, 12> kSources{{
    {1, "Upper Paper Tray", "upper uppertray top onlyone"},
    {2, "Lower Paper Tray", "lower lowertray bottom"},
    {3, "Middle Paper Tray", "middle middletray"},
    {4, "Manual Paper Feed", "manual manualfeed manualfeeder"},
    {5, "Envelope Feeder (Auto)", "envelope envfeed envelopefeed envelopefeeder"},
    {6, "Envelope Feeder (Manual)", "envmanual manualenvelope envelopemanual"},
    {7, "Default Paper Tray", "auto autoselect automaticallyselect default"},
    {8, "Tractor Feeder", "tractor tractorfeed"},
    {9, "Small Paper Tray", "smallformat"},
    {10, "Large Paper Tray", "largeformat"},
    {11, "Large Capacity Tray", "largecapacity largecapacitytray lcf"},
    {14, "Cassette Cartridge", "cassette"},
}};

// The extra 1e-9 keeps a difference of exactly 0.01 from failing through floating-point rounding.
// For example, a paper reported 8.27 inches wide is 0.0023 from A4's 8.267716 and matches.
bool Near(int twips, double inches) {
    return std::abs(twips::ToInches(twips) - inches) <= kPaperTolerance + 1e-9;
}

bool Fits(QSize twips, const StandardPaper& paper) {
    return Near(twips.width(), paper.width) && Near(twips.height(), paper.height);
}

int StandardPaperNumber(QSize twips, const QSet<int>& taken) {
    for (QSize asFed : {twips, twips.transposed()})
        for (const StandardPaper& paper : kPapers)
            if (!taken.contains(paper.number) && Fits(asFed, paper)) return paper.number;
    // 0 means that no free standard size fits; NumberPaperSizes then gives the paper a queue
    // number.
    return 0;
}

// Only letters and digits are kept, lower-cased: "Manual Feed" becomes "manualfeed" and "Tray 1"
// becomes "tray1".
QString Word(const QString& text) {
    QString word;
    for (QChar c : text)
        if (c.isLetterOrNumber()) word += c.toLower();
    return word;
}

int StandardSourceNumber(const QString& text) {
    const QString word = Word(text);
    // Text with no letters or digits matches nothing and is not looked up.
    if (word.isEmpty()) return 0;
    for (const StandardSource& source : kSources)
        if (QString::fromLatin1(source.words).split(' ').contains(word)) return source.number;
    return 0;
}

} // namespace

std::span<const StandardPaper> StandardPaperSizes() { return kPapers; }
std::span<const StandardSource> StandardPaperSources() { return kSources; }

std::vector<NumberedPaper> NumberPaperSizes(const std::vector<platform::PaperSize>& sizes) {
    std::vector<NumberedPaper> numbered;
    QSet<int> taken;
    int next = kFirstQueueMediaNumber;
    for (const platform::PaperSize& size : sizes) {
        int number = StandardPaperNumber(size.twips, taken);
        // Papers with no free standard number get 256, 257 and so on, in list order. A queue
        // listing four papers of 8.5 by 11 inches numbers them 1, 2 and 18 from the table, and the
        // fourth 256.
        if (number == 0) number = next++;
        // Queue numbers go into the set too, but they cannot clash with the table, whose numbers
        // stop at 41.
        taken.insert(number);
        numbered.push_back({number, size});
    }
    return numbered;
}

std::vector<NumberedSource> NumberPaperSources(const std::vector<platform::PaperSource>& sources) {
    std::vector<NumberedSource> numbered;
    QSet<int> taken;
    int next = kFirstQueueMediaNumber;
    for (const platform::PaperSource& source : sources) {
        int number = StandardSourceNumber(source.keyword);
        // The display name is tried only when the keyword matches no source.
        if (number == 0) number = StandardSourceNumber(source.name);
        // Unlike a paper, a source whose standard number is taken does not look for another one.
        // With keywords "Upper" and "Top", both mean 1: the first keeps 1 and the second gets the
        // next queue number.
        if (number == 0 || taken.contains(number)) number = next++;
        taken.insert(number);
        numbered.push_back({number, source});
    }
    return numbered;
}
