#pragma once
// The blocks of an envelope that start closer to the paper's edge than the
// printer can print: the most common reason a first envelope comes out
// clipped.
#include <QMarginsF>
#include <QStringList>

struct EnvelopeDefinition;
struct LogoSettings;

// One sentence per block and edge ("The return address starts 0.25 in from
// the left edge; this printer cannot print closer than 0.50 in."), for the
// printer report. `unprintable` is in inches as the page lies; `logoDrawn`
// says whether a logo picture goes on the envelope.
QStringList TooCloseToEdges(const EnvelopeDefinition& definition, const LogoSettings& logo, bool logoDrawn,
                            const QMarginsF& unprintable);
