#pragma once
// What the envelope drawing needs of a page: the printer page and the preview
// are both one of these, so one drawing routine serves both.
#include <QColor>
#include <QPointF>
#include <QRectF>

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // The surface's own coordinate unit, per inch: 1 on the printer page
    // (inches), 1440 on the preview (twips).
    virtual double UnitsPerInch() const = 0;
    // Device pixels per inch (1440 / twips per pixel).
    virtual double PixelsPerInchX() const = 0;
    virtual double PixelsPerInchY() const = 0;

    // A filled rectangle in device pixels.
    virtual void FillRectPixels(const QRectF& pixels, const QColor& color) = 0;

    // The current drawing position, in the surface's own units.
    QPointF current;

    QPointF ToPixels(QPointF units) const {
        return {units.x() * PixelsPerInchX() / UnitsPerInch(), units.y() * PixelsPerInchY() / UnitsPerInch()};
    }
    QPointF FromPixels(QPointF pixels) const {
        return {pixels.x() * UnitsPerInch() / PixelsPerInchX(), pixels.y() * UnitsPerInch() / PixelsPerInchY()};
    }
};
