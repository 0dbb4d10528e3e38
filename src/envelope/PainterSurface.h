#pragma once
// A drawing surface on a QPainter whose coordinates are device pixels: a
// printer page, a PDF page, a widget or an image.
#include "envelope/DrawingSurface.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>

#include <deque>

class QPainter;

// What the pages of one print job share: each font looked up once, and each
// line laid out once for as long as it comes back page after page (the
// return address and the tagline). A line the page before did not draw is
// dropped, so no more than two pages' lines are kept.
class PageTextCache {
public:
    void NextPage();

private:
    friend class PainterSurface;
    struct Font {
        FontSpec wanted;
        double scale = 1;
        QFont font;
        double lineSpacing = 0, ascent = 0;
        // Lines drawn, each laid out (baseline at y 0) once it came back.
        QHash<QString, QList<QGlyphRun>> thisPage, lastPage;
    };
    std::deque<Font> m_fonts; // stays put as fonts are added
};

class PainterSurface : public DrawingSurface {
public:
    // With a cache, the fonts and lines it holds are used and added to.
    PainterSurface(QPainter& painter, double pixelsPerInchX, double pixelsPerInchY, double unitsPerInch,
                   PageTextCache* cache = nullptr);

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
    double AscentPixels() const;
    // The line laid out, from the cache; null for drawText to lay it out.
    const QList<QGlyphRun>* ShapedLine(const QString& line);

    QPainter& m_painter;
    double m_ppiX, m_ppiY, m_unitsPerInch;
    QFont m_font;
    QColor m_color = Qt::black;
    PageTextCache* m_cache;
    PageTextCache::Font* m_cached = nullptr; // the current font's entry in the cache
};
