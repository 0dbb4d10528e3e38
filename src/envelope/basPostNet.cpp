#include "basPostNet.h"

#include "DrawingSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Full (1) and half (0) bars of each digit.
constexpr const char* kDigitBars[10] = {"11000", "00011", "00101", "00110", "01001",
                                        "01010", "01100", "10001", "10010", "10100"};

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

bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

} // namespace

QString ZipFromAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    const qsizetype space = trimmed.lastIndexOf(' ');
    const QString tail = trimmed.mid(space + 1, 12);
    QString digits;
    for (QChar c : tail)
        if (IsDigit(c)) digits += c;
    switch (digits.size()) {
    case 5: return digits;
    case 9:
    case 11: return digits.left(5) + '-' + digits.mid(5);
    default: return {};
    }
}

PostnetBars PostnetBarSizes(double pixelsPerInchX, double pixelsPerInchY, double scale) {
    const double ppiX = float(pixelsPerInchX), ppiY = float(pixelsPerInchY), s = float(scale);
    return {Dimension(ppiX, 0.02f, 1, s), Dimension(ppiX, 0.0258f, 1, s), Dimension(ppiY, 0.125f, 2, s),
            Dimension(ppiY, 0.05f, 1, s)};
}

QString PostnetPattern(const QString& text) {
    const QString t = text.trimmed();
    int sum = 0;
    bool anyDigit = false;
    QString pattern = QStringLiteral("1");
    for (QChar c : t) {
        if (!IsDigit(c)) continue;
        anyDigit = true;
        const int d = c.unicode() - '0';
        sum += d;
        pattern += QLatin1String(kDigitBars[d]);
    }
    if (!anyDigit) return {};
    pattern += QLatin1String(kDigitBars[(10 - sum % 10) % 10]);
    pattern += '1';
    return pattern;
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
