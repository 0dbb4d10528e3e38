/*
 * Implements DrawingSurface by storing each call instead of drawing it: bars go to rects in
 * pixels, filled rectangles to panels, text lines to texts with their position and the font last
 * set, and pictures to pictures with their size and target. SetFont fixes the size behind
 * LineHeight, TextHeight and TextWidth. Call it before measuring or drawing text, because every
 * text measures zero until it has run.
 */
#pragma once
// A drawing surface that records what is drawn on it, with simple metrics:
// a line is 1.2 times the font size high and each character half the size wide.
#include "envelope/DrawingSurface.h"

#include <QStringList>

#include <vector>

class RecordingSurface : public DrawingSurface {
public:
    RecordingSurface(double ppiX, double ppiY, double unitsPerInch)
        : m_ppiX(ppiX), m_ppiY(ppiY), m_unitsPerInch(unitsPerInch) {}

    double UnitsPerInch() const override { return m_unitsPerInch; }
    double PixelsPerInchX() const override { return m_ppiX; }
    double PixelsPerInchY() const override { return m_ppiY; }
    void FillRectsPixels(std::span<const QRectF> pixels, const QColor& color) override {
        for (const QRectF& rect : pixels) rects.push_back({rect, color});
    }

    void SetFont(const FontSpec& font, double scale) override {
        // Turns the font size into surface units. For example, 12 pt at scale 1 on a surface of
        // 1000 units per inch gives 12 / 72 × 1000 ≈ 166.7 units, so a line is 200 units high and
        // a character about 83.3 units wide.
        m_pointUnits = font.size * scale / 72.0 * m_unitsPerInch;
        m_font = font;
    }
    double LineHeight() const { return 1.2 * m_pointUnits; }
    double TextHeight(const QString& text) override {
        // The line count is the number of "\r\n" plus one, so "a\r\nb" counts as 2 lines, that is
        // 2.4 times the size. A lone "\r\n" also counts as 2 lines, and only the empty text has no
        // height.
        return text.isEmpty() ? 0 : double(text.count("\r\n") + 1) * LineHeight();
    }
    double TextWidth(const QString& text) override {
        qsizetype widest = 0;
        // Only the longest line counts: "ab\r\nabcd" is measured as 4 characters, which is 2 times
        // the size.
        for (const QString& line : text.split("\r\n")) widest = std::max(widest, line.size());
        return double(widest) * 0.5 * m_pointUnits;
    }
    void DrawTextLine(const QString& line) override {
        texts.push_back({line, current, m_font});
        // The position moves down one line height after each line, so lines drawn one after
        // another stack.
        current.ry() += LineHeight();
    }
    void DrawPicture(const QImage& picture, const QRectF& units) override {
        pictures.push_back({picture.size(), units});
    }
    void FillRect(const QRectF& units, const QColor& color) override { panels.push_back({units, color}); }

    struct Filled {
        QRectF rect;
        QColor color;
    };
    struct Text {
        QString line;
        QPointF at;
        FontSpec font; // as set, before scaling
    };
    struct Picture {
        QSize size;
        QRectF rect;
    };
    std::vector<Filled> rects;  // barcode bars, in pixels
    std::vector<Filled> panels; // filled rectangles, in units
    std::vector<Text> texts;
    std::vector<Picture> pictures;

    // Returns the first recorded line that matches exactly, or null.
    const Text* Find(const QString& line) const {
        for (const auto& t : texts)
            if (t.line == line) return &t;
        return nullptr;
    }

private:
    double m_ppiX, m_ppiY, m_unitsPerInch;
    double m_pointUnits = 0;
    FontSpec m_font;
};
