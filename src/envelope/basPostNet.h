#pragma once
// The USPS POSTNET barcode drawn or measured on a drawing surface; what it
// encodes is in address/PostnetCode.h.
#include <QString>

class DrawingSurface;

// Bar sizes in device pixels for a surface resolution and a scale factor.
struct PostnetBars {
    int barWidth = 0;
    int gap = 0;
    int fullHeight = 0;
    int halfHeight = 0;
    bool operator==(const PostnetBars&) const = default;
};
PostnetBars PostnetBarSizes(double pixelsPerInchX, double pixelsPerInchY, double scale);

// Draws the barcode with its top-left corner at the surface's current
// position and returns its width in the surface's units. Afterwards the
// position is just past the last bar's gap at the barcode's top; when only
// measuring nothing is drawn and the position is left where it was.
double DrawPostnet(const QString& text, DrawingSurface& surface, double scale, bool measureOnly);
