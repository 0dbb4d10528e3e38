#pragma once
// The USPS POSTNET barcode of a ZIP code: the barcode text taken from an
// address, and the bars drawn or measured on a drawing surface.
#include <QString>

class DrawingSurface;

// The ZIP code of the address's last word: 5 digits, or 9 / 11 digits written
// with a hyphen after the fifth; empty when the word holds another count.
QString ZipFromAddress(const QString& address);

// Bar sizes in device pixels for a surface resolution and a scale factor.
struct PostnetBars {
    int barWidth = 0;
    int gap = 0;
    int fullHeight = 0;
    int halfHeight = 0;
    bool operator==(const PostnetBars&) const = default;
};
PostnetBars PostnetBarSizes(double pixelsPerInchX, double pixelsPerInchY, double scale);

// The bars of the text, frame bars and check digit included: '1' full, '0'
// half. Empty when the text holds no digit.
QString PostnetPattern(const QString& text);

// Draws the barcode with its top-left corner at the surface's current
// position and returns its width in the surface's units. Afterwards the
// position is just past the last bar's gap at the barcode's top; when only
// measuring nothing is drawn and the position is left where it was.
double DrawPostnet(const QString& text, DrawingSurface& surface, double scale, bool measureOnly);
