#pragma once
// Twips, the unit window sizes, printer pages and the preview are measured
// in: 1440 to the inch.
#include <QtGlobal>

namespace twips {

inline constexpr double kPerInch = 1440;

// The pixels `twips` cover at `dpi` pixels per inch, rounded.
inline int ToPixels(double twips, double dpi) { return qRound(twips * dpi / kPerInch); }
// The twips one pixel covers at `dpi` pixels per inch.
inline double PerPixel(double dpi) { return kPerInch / dpi; }
inline double ToInches(double twips) { return twips / kPerInch; }

} // namespace twips
