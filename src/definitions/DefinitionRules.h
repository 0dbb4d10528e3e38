#pragma once
// The rules of the definitions editor that need no screen: the paper and
// source lists it offers, the paper's size, the "Auto" values, and the
// definitions a new office starts with.
#include "definitions/Envelopes.h"
#include "definitions/QueueMedia.h"

#include <QSizeF>
#include <QString>

#include <vector>

struct MediaEntry {
    int number;
    QString text; // "[020] Envelope #10, 4 1/8 X 9 1/2 in."

    bool operator==(const MediaEntry&) const = default;
};

// The fixed lists offered for "[Windows Default Printer]" and "[Ask Each
// Time]": the 41 standard papers, and "[000] Use Driver Default" with the
// standard sources.
std::vector<MediaEntry> FixedPaperEntries();
std::vector<MediaEntry> FixedSourceEntries();

// A queue's own lists, sorted by their text; the sources after "[000] Use
// Driver Default", which leaves the source to the printer and is offered
// also by a queue without a source option.
std::vector<MediaEntry> QueuePaperEntries(const QueueMedia& media);
std::vector<MediaEntry> QueueSourceEntries(const QueueMedia& media);

// A standard paper in inches, turned for landscape; 0 x 0 for an unknown
// number.
QSizeF FixedPaperInches(int number, bool landscape);

// Rounded to three decimals, a half going to the even digit.
double RoundThousandths(double value);

struct AddressPosition {
    double x;
    double y;

    bool operator==(const AddressPosition&) const = default;
};

inline constexpr AddressPosition kAutoReturnPosition{0.25, 0.25};
// The mailing address half an inch left of the middle, halfway down.
AddressPosition AutoMailingPosition(double envelopeWidth, double envelopeHeight);

// The leaving rule of Height and Width: 0 or less takes the paper's size,
// and nothing is under an inch.
double LeftEnvelopeSize(double value, double paperSize);

// The two standard definitions, on the default printer in landscape: COM-10
// on its own paper, and a 6" x 9" envelope on C5 paper.
std::vector<EnvelopeDefinition> StandardDefinitions();
