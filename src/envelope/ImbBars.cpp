/*
 * Turns the barcode's nominal sizes in inches into device pixels and lays out one rectangle per
 * state letter, then either draws them all with a single fill or only measures. ImbBarSizesFor is
 * the pure conversion. DrawImb reads the surface's resolution and current position, converts
 * between its units and pixels, and, unless it is measuring, moves the current position to the
 * barcode's right end.
 */
#include "envelope/ImbBars.h"

#include "envelope/DrawingSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kBarsPerInch = 22;
constexpr double kBarWidth = 0.020;
constexpr double kTracker = 0.050;
constexpr double kReach = 0.050;

// Bars never come near a million pixels; the bound keeps a runaway scale from
// overflowing the conversion.
int Pixels(double value) {
    // A non-finite value, or any value that rounds below 1, becomes 1 pixel, so a bar never
    // vanishes.
    constexpr double limit = 1e6;
    return std::isfinite(value) ? std::max(1, int(std::lround(std::clamp(value, -limit, limit)))) : 1;
}

} // namespace

ImbBarSizes ImbBarSizesFor(double pixelsPerInchX, double pixelsPerInchY, double scale) {
    // For example, 600 ppi at scale 1 gives a pitch of 27.27 px. Each bar's offset is rounded from
    // the start rather than adding a rounded pitch bar by bar, so the rounding error does not
    // build up.
    const double pitch = pixelsPerInchX * scale / kBarsPerInch;
    return {std::isfinite(pitch) ? pitch : 0, Pixels(pixelsPerInchX * kBarWidth * scale),
            Pixels(pixelsPerInchY * kTracker * scale), Pixels(pixelsPerInchY * kReach * scale)};
}

double DrawImb(const QString& states, DrawingSurface& surface, double scale, bool measureOnly) {
    const QPointF start = surface.current;
    // An empty code draws nothing, returns 0 and leaves the position unchanged.
    if (states.isEmpty()) return 0;
    const ImbBarSizes bars = ImbBarSizesFor(surface.PixelsPerInchX(), surface.PixelsPerInchY(), scale);
    const QPointF at = surface.ToPixels(start);
    // Rounding the corner to whole pixels makes every bar share the same top and tracker edges.
    const double left = std::round(at.x()), top = std::round(at.y());
    const double trackerTop = top + bars.reach, trackerBottom = trackerTop + bars.tracker;
    if (!measureOnly) {
        std::vector<QRectF> rects;
        rects.reserve(size_t(states.size()));
        for (qsizetype i = 0; i < states.size(); ++i) {
            const QChar state = states[i];
            // F and A start at the top (the ascender), and D and T start at the tracker's top. F
            // and D reach a descender below the tracker. Any other letter is drawn as a T.
            const double upper = state == 'F' || state == 'A' ? top : trackerTop;
            const double lower = state == 'F' || state == 'D' ? trackerBottom + bars.reach : trackerBottom;
            rects.emplace_back(left + std::round(double(i) * bars.pitch), upper, bars.barWidth, lower - upper);
        }
        // All bars in one call: one brush set-up for the whole code.
        surface.FillRectsPixels(rects, Qt::black);
    }
    // The end is the start plus count × pitch, so the width includes a full pitch after the last
    // bar, not only that bar's width.
    const QPointF end = surface.FromPixels(QPointF(at.x() + double(states.size()) * bars.pitch, at.y()));
    const double width = end.x() - start.x();
    // Measuring leaves the position where it was. Drawing moves it to the right end at the
    // starting height.
    surface.current = measureOnly ? start : QPointF(end.x(), start.y());
    return width;
}
