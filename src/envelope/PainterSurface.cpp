#include "envelope/PainterSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace {

// A line the cache may hold: no control characters, and only scripts that
// run left to right, so its glyphs start at the line's left edge.
bool CacheableLine(const QString& line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x0590; });
}

// The line's glyphs as drawText would place them, with the baseline at y 0.
QList<QGlyphRun> LayOutLine(const QString& line, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(line, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& at : positions) at.ry() -= textLine.ascent();
        run.setPositions(positions);
    }
    return runs;
}

} // namespace

void PageTextCache::NextPage() {
    for (Font& font : m_fonts) {
        font.lastPage.swap(font.thisPage);
        font.thisPage.clear();
    }
}

PainterSurface::PainterSurface(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY,
                               double unitsPerInch, PageTextCache* cache)
    : m_painter(painter), m_ppiX(pixelsPerInchX), m_ppiY(pixelsPerInchY), m_unitsPerInch(unitsPerInch),
      m_cache(cache) {}

void PainterSurface::FillRectsPixels(std::span<const QRectF> pixels, const QColor& color) {
    const QPen pen = m_painter.pen();
    const QBrush brush = m_painter.brush();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(color);
    m_painter.drawRects(pixels.data(), int(pixels.size()));
    m_painter.setPen(pen);
    m_painter.setBrush(brush);
}

QFont PainterSurface::FontFor(const FontSpec& wanted, double scale) {
    QFont font(wanted.name);
    font.setPointSizeF(std::max(0.5, wanted.size * scale));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    return font;
}

void PainterSurface::SetFont(const FontSpec& font, double scale) {
    m_color = ColorOf(font.color);
    if (!m_cache) {
        // Sizes in points are made to the device's resolution, not the screen's.
        m_font = QFont(FontFor(font, scale), m_painter.device());
        m_painter.setFont(m_font);
        return;
    }
    auto& fonts = m_cache->m_fonts;
    auto found = std::find_if(fonts.begin(), fonts.end(), [&](const PageTextCache::Font& f) {
        return f.wanted == font && f.scale == scale;
    });
    if (found == fonts.end()) {
        PageTextCache::Font entry;
        entry.wanted = font;
        entry.scale = scale;
        entry.font = QFont(FontFor(font, scale), m_painter.device());
        const QFontMetricsF metrics(entry.font, m_painter.device());
        entry.lineSpacing = metrics.lineSpacing();
        entry.ascent = metrics.ascent();
        found = fonts.insert(fonts.end(), std::move(entry));
    }
    m_cached = &*found;
    m_font = found->font; // given to the painter only for a line the cache does not take
}

double PainterSurface::LineHeightUnits() const {
    const double spacing =
        m_cached ? m_cached->lineSpacing : QFontMetricsF(m_font, m_painter.device()).lineSpacing();
    return spacing * m_unitsPerInch / m_ppiY;
}

double PainterSurface::AscentPixels() const {
    return m_cached ? m_cached->ascent : QFontMetricsF(m_font, m_painter.device()).ascent();
}

const QList<QGlyphRun>* PainterSurface::ShapedLine(const QString& line) {
    PageTextCache::Font& font = *m_cached;
    if (const auto drawn = font.thisPage.constFind(line); drawn != font.thisPage.cend())
        return drawn->isEmpty() ? nullptr : &*drawn;
    // Laying a line out apart from drawing it costs more than drawText, so
    // only a line that came back from the page before is laid out.
    const auto before = font.lastPage.constFind(line);
    if (before == font.lastPage.cend()) {
        font.thisPage.insert(line, {});
        return nullptr;
    }
    return &*font.thisPage.insert(line, before->isEmpty() ? LayOutLine(line, font.font, m_painter.device()) : *before);
}

double PainterSurface::TextHeight(const QString& text) {
    if (text.isEmpty()) return 0;
    return double(text.count(QLatin1String("\r\n")) + 1) * LineHeightUnits();
}

double PainterSurface::TextWidth(const QString& text) {
    const QFontMetricsF metrics(m_font, m_painter.device());
    double widest = 0;
    for (const QString& line : text.split(QLatin1String("\r\n")))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest * m_unitsPerInch / m_ppiX;
}

void PainterSurface::DrawTextLine(const QString& line) {
    const QPointF at = ToPixels(current);
    const QPointF baseline(at.x(), at.y() + AscentPixels());
    m_painter.setPen(m_color);
    // Decorations are left to drawText, which measures them from the text.
    const QList<QGlyphRun>* shaped =
        m_cached && !m_cached->wanted.underline && CacheableLine(line) ? ShapedLine(line) : nullptr;
    if (shaped) {
        for (const QGlyphRun& run : *shaped) m_painter.drawGlyphRun(baseline, run);
    } else {
        if (m_cached) m_painter.setFont(m_font);
        m_painter.drawText(baseline, line);
    }
    current.ry() += LineHeightUnits();
}

void PainterSurface::DrawPicture(const QImage& picture, const QRectF& units) {
    const QRectF pixels(ToPixels(units.topLeft()), ToPixels(units.bottomRight()));
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(pixels, picture);
    m_painter.restore();
}

void PainterSurface::FillRect(const QRectF& units, const QColor& color) {
    m_painter.fillRect(QRectF(ToPixels(units.topLeft()), ToPixels(units.bottomRight())), color);
}
