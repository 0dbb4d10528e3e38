#pragma once
// A drawing surface on a QPainter whose coordinates are device pixels: a
// printer page, a PDF page, a widget or an image.
#include "DrawingSurface.h"

class QPainter;

class PainterSurface : public DrawingSurface {
public:
    PainterSurface(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY, double unitsPerInch)
        : m_painter(painter), m_ppiX(pixelsPerInchX), m_ppiY(pixelsPerInchY), m_unitsPerInch(unitsPerInch) {}

    double UnitsPerInch() const override { return m_unitsPerInch; }
    double PixelsPerInchX() const override { return m_ppiX; }
    double PixelsPerInchY() const override { return m_ppiY; }
    void FillRectPixels(const QRectF& pixels, const QColor& color) override;

private:
    QPainter& m_painter;
    double m_ppiX, m_ppiY, m_unitsPerInch;
};
