#pragma once
// The Intelligent Mail barcode's bars drawn or measured on a drawing surface;
// what it encodes is in address/ImbCode.h. Nominal sizes from the Postal
// Service's tolerances: bars 0.020 in wide at 22 bars to the inch, the
// tracker 0.050 in high and the ascender and descender reaching 0.050 in
// beyond it (full bars 0.150 in).
#include <QString>

class DrawingSurface;

// Bar sizes in device pixels for a surface resolution and a scale factor;
// the pitch stays fractional so that 65 bars keep their length.
struct ImbBarSizes {
    double pitch = 0;
    int barWidth = 0;
    int tracker = 0;
    int reach = 0; // of an ascender above, or a descender below, the tracker
    bool operator==(const ImbBarSizes&) const = default;
};
ImbBarSizes ImbBarSizesFor(double pixelsPerInchX, double pixelsPerInchY, double scale);

// Draws the bars of the states ('F', 'A', 'D', 'T') with the barcode's
// top-left corner at the surface's current position and returns the width
// in the surface's units; the position is left as DrawPostnet leaves it.
double DrawImb(const QString& states, DrawingSurface& surface, double scale, bool measureOnly);
