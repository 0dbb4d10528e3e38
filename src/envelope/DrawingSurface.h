#pragma once
// What the envelope drawing needs of a page: the printer page and the preview
// are both one of these, so one drawing routine serves both.
#include "app/FontSpec.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <span>

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // The surface's own coordinate unit, per inch: 1 on the printer page
    // (inches), 1440 on the preview (twips).
    virtual double UnitsPerInch() const = 0;
    // Device pixels per inch (1440 / twips per pixel).
    virtual double PixelsPerInchX() const = 0;
    virtual double PixelsPerInchY() const = 0;

    // Filled rectangles in device pixels, all of one colour.
    virtual void FillRectsPixels(std::span<const QRectF> pixels, const QColor& color) = 0;

    // Face, size times scale, styles and colour of the text that follows.
    virtual void SetFont(const FontSpec& font, double scale) = 0;
    // Height of the text's lines (none for an empty text) and width of its
    // widest line, in the surface's units; lines are separated by CR LF.
    virtual double TextHeight(const QString& text) = 0;
    virtual double TextWidth(const QString& text) = 0;
    // Draws one line at the current position, then moves down one line.
    virtual void DrawTextLine(const QString& line) = 0;
    // A picture scaled into a rectangle, and a filled rectangle, in units.
    virtual void DrawPicture(const QImage& picture, const QRectF& units) = 0;
    virtual void FillRect(const QRectF& units, const QColor& color) = 0;

    // The current drawing position, in the surface's own units.
    QPointF current;

    QPointF ToPixels(QPointF units) const {
        return {units.x() * PixelsPerInchX() / UnitsPerInch(), units.y() * PixelsPerInchY() / UnitsPerInch()};
    }
    QPointF FromPixels(QPointF pixels) const {
        return {pixels.x() * UnitsPerInch() / PixelsPerInchX(),
                pixels.y() * UnitsPerInch() / PixelsPerInchY()};
    }
};
