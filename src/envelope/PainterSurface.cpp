/*
 * Implements the drawing surface on a QPainter. Positions arrive in surface units and are turned
 * into device pixels through ToPixels. Font metrics are taken against the painter's device and
 * scaled back to units with the resolution. SetFont must come before any text measurement or
 * drawing, because every text call reads the font and colour it stores.
 */
#include "envelope/PainterSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

PainterSurface::PainterSurface(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY,
                               double unitsPerInch)
    : m_painter(painter), m_ppiX(pixelsPerInchX), m_ppiY(pixelsPerInchY), m_unitsPerInch(unitsPerInch) {}

void PainterSurface::FillRectsPixels(std::span<const QRectF> pixels, const QColor& color) {
    // The pen and brush are saved and restored so the fill leaves the painter as the caller set
    // it. NoPen keeps an outline from widening each rectangle.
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
    // Sizes below half a point are raised to 0.5, so a zero or negative scale still gives a valid
    // font.
    font.setPointSizeF(std::max(0.5, wanted.size * scale));
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    return font;
}

void PainterSurface::SetFont(const FontSpec& font, double scale) {
    // Sizes in points are made to the device's resolution, not the screen's.
    m_font = QFont(FontFor(font, scale), m_painter.device());
    m_color = ColorOf(font.color);
    m_painter.setFont(m_font);
}

double PainterSurface::LineHeightUnits() const {
    // lineSpacing is in device pixels and is converted to units through the vertical resolution:
    // 50 px at 600 ppi with 1440 units per inch gives 120 units.
    return QFontMetricsF(m_font, m_painter.device()).lineSpacing() * m_unitsPerInch / m_ppiY;
}

double PainterSurface::TextHeight(const QString& text) {
    if (text.isEmpty()) return 0;
    // Lines are counted by CR LF pairs, so n pairs mean n + 1 lines, and a lone LF does not start
    // a new line.
    return double(text.count(QLatin1String("\r\n")) + 1) * LineHeightUnits();
}

double PainterSurface::TextWidth(const QString& text) {
    const QFontMetricsF metrics(m_font, m_painter.device());
    double widest = 0;
    for (const QString& line : text.split(QLatin1String("\r\n")))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The widest line's advance is converted to units through the horizontal resolution.
    return widest * m_unitsPerInch / m_ppiX;
}

void PainterSurface::DrawTextLine(const QString& line) {
    const QPointF at = ToPixels(current);
    const QFontMetricsF metrics(m_font, m_painter.device());
    m_painter.setPen(m_color);
    // drawText places text by its baseline, so the ascent is added to put the top of the line at
    // the current position. The position then moves down one line for the next call.
    m_painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), line);
    current.ry() += LineHeightUnits();
}

void PainterSurface::DrawPicture(const QImage& picture, const QRectF& units) {
    // Each corner is converted separately, so the picture is stretched to fill the converted
    // rectangle.
    const QRectF pixels(ToPixels(units.topLeft()), ToPixels(units.bottomRight()));
    m_painter.save();
    // Saving first limits the smooth-scaling hint to this one picture.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(pixels, picture);
    m_painter.restore();
}

void PainterSurface::FillRect(const QRectF& units, const QColor& color) {
    m_painter.fillRect(QRectF(ToPixels(units.topLeft()), ToPixels(units.bottomRight())), color);
}
