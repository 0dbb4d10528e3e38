#pragma once
// A drawing surface that records what is drawn on it, in device pixels.
#include "envelope/DrawingSurface.h"

#include <vector>

class RecordingSurface : public DrawingSurface {
public:
    RecordingSurface(double ppiX, double ppiY, double unitsPerInch)
        : m_ppiX(ppiX), m_ppiY(ppiY), m_unitsPerInch(unitsPerInch) {}

    double UnitsPerInch() const override { return m_unitsPerInch; }
    double PixelsPerInchX() const override { return m_ppiX; }
    double PixelsPerInchY() const override { return m_ppiY; }
    void FillRectPixels(const QRectF& pixels, const QColor& color) override {
        rects.push_back({pixels, color});
    }

    struct Filled {
        QRectF rect;
        QColor color;
    };
    std::vector<Filled> rects;

private:
    double m_ppiX, m_ppiY, m_unitsPerInch;
};
