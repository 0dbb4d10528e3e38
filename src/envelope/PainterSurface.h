#pragma once
// A drawing surface on a QPainter whose coordinates are device pixels: a
// printer page, a PDF page, a widget or an image.
#include "envelope/DrawingSurface.h"

#include <QFont>

class QPainter;

class PainterSurface : public DrawingSurface {
public:
    PainterSurface(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY, double unitsPerInch);

    double UnitsPerInch() const override { return m_unitsPerInch; }
    double PixelsPerInchX() const override { return m_ppiX; }
    double PixelsPerInchY() const override { return m_ppiY; }
    void FillRectsPixels(std::span<const QRectF> pixels, const QColor& color) override;
    void SetFont(const FontSpec& font, double scale) override;
    double TextHeight(const QString& text) override;
    double TextWidth(const QString& text) override;
    void DrawTextLine(const QString& line) override;
    void DrawPicture(const QImage& picture, const QRectF& units) override;
    void FillRect(const QRectF& units, const QColor& color) override;

    // The QFont a FontSpec gives on a device of this resolution.
    static QFont FontFor(const FontSpec& font, double scale);
    static QColor ColorOf(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

private:
    double LineHeightUnits() const;

    QPainter& m_painter;
    double m_ppiX, m_ppiY, m_unitsPerInch;
    QFont m_font;
    QColor m_color = Qt::black;
};
