#include "PainterSurface.h"

#include <QPainter>

void PainterSurface::FillRectPixels(const QRectF& pixels, const QColor& color) {
    m_painter.fillRect(pixels, color);
}
