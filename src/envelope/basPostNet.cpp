#include "envelope/basPostNet.h"

#include "address/PostnetCode.h"
#include "envelope/DrawingSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Bars never come near a million pixels; the bound keeps a runaway scale from
// overflowing the conversion.
int RoundEven(double value) {
    constexpr double limit = 1e6;
    return std::isfinite(value) ? int(std::nearbyint(std::clamp(value, -limit, limit))) : 0;
}

// The sizes are single-precision constants worked in double precision.
int Dimension(double ppi, float inches, int lowerBound, double scale) {
    int pixels = RoundEven(ppi * double(inches) + 0.1);
    if (pixels < lowerBound) pixels = lowerBound;
    return RoundEven(pixels * scale);
}

} // namespace

PostnetBars PostnetBarSizes(double pixelsPerInchX, double pixelsPerInchY, double scale) {
    const double ppiX = float(pixelsPerInchX), ppiY = float(pixelsPerInchY), s = float(scale);
    return {Dimension(ppiX, 0.02f, 1, s), Dimension(ppiX, 0.0258f, 1, s), Dimension(ppiY, 0.125f, 2, s),
            Dimension(ppiY, 0.05f, 1, s)};
}

double DrawPostnet(const QString& text, DrawingSurface& surface, double scale, bool measureOnly) {
    const QPointF start = surface.current;
    const QString pattern = PostnetPattern(text);
    if (pattern.isEmpty()) return 0;
    const PostnetBars bars = PostnetBarSizes(surface.PixelsPerInchX(), surface.PixelsPerInchY(), scale);
    QPointF at = surface.ToPixels(start);
    std::vector<QRectF> rects;
    rects.reserve(size_t(pattern.size()));
    for (QChar bar : pattern) {
        const double top = bar == '1' ? at.y() : at.y() + bars.fullHeight - bars.halfHeight;
        rects.emplace_back(at.x(), top, bars.barWidth, at.y() + bars.fullHeight - top);
        at.rx() += bars.barWidth + bars.gap;
    }
    // All bars in one call: one brush set-up for the whole code.
    if (!measureOnly) surface.FillRectsPixels(rects, Qt::black);
    const QPointF end = surface.FromPixels(at);
    const double width = end.x() - start.x();
    surface.current = measureOnly ? start : QPointF(end.x(), start.y());
    return width;
}
