#include "printing/PrintableArea.h"

#include "definitions/Envelopes.h"
#include "envelope/EnvelopeLayout.h"

#include <algorithm>

namespace {

// Below a thousandth of an inch, a position and a margin are the same.
constexpr double kTolerance = 0.0005;

QString Inches(double value) { return QString::number(std::max(0.0, value), 'f', 2); }

} // namespace

QStringList TooCloseToEdges(const EnvelopeDefinition& definition, const LogoSettings& logo, bool logoDrawn,
                            const QMarginsF& unprintable) {
    // The printed page is given no margins: its positions are the paper's.
    const EnvelopePositions at = PrinterPositions(definition, logo, 0, 0);
    struct Block {
        const char* what;
        double x, y;
    };
    std::vector<Block> blocks = {{"return address", at.retX, at.retY}, {"mailing address", at.mailX, at.mailY}};
    if (logoDrawn && logo.on && logo.position == 3) blocks.push_back({"logo", at.logoLeft, at.logoTop});
    QStringList said;
    const auto check = [&](const char* what, double position, const char* edge, double limit) {
        if (position < limit - kTolerance)
            said << QString("The %1 starts %2 in from the %3 edge; this printer cannot print closer than %4 in.")
                        .arg(what, Inches(position), edge, Inches(limit));
    };
    for (const Block& b : blocks) {
        check(b.what, b.x, "left", unprintable.left());
        check(b.what, b.y, "top", unprintable.top());
    }
    return said;
}
