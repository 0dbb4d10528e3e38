#pragma once
// The envelope's drawing surface on a page of a PDF the program writes
// itself: device pixels at the document's resolution, as on a printer page,
// text in embedded fonts that a reader can select and search.
#include "envelope/DrawingSurface.h"
#include "pdf/PdfDocument.h"
#include "printing/DirectShaper.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QRawFont>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// What fonts and lines measure against: a device of the document's
// resolution that draws nothing.
class ResolutionDevice : public QPaintDevice {
public:
    explicit ResolutionDevice(int dotsPerInch) : m_dpi(dotsPerInch) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_dpi;
};

// What the pages of one document share: each font looked up once, and each
// line laid out and written out once for as long as it comes back page after
// page (the return address, the tagline). A line the page before did not
// draw is dropped, so no more than two pages' lines are kept.
class PdfPageText {
public:
    PdfPageText(pdf::FontSet& fonts, int dotsPerInch) : m_fonts(fonts), m_device(dotsPerInch) {}
    void NextPage();
    // A line was drawn in a face that could not be embedded (as outlines),
    // or in a face without the bold or italic style asked for (Qt's writer
    // makes that style up): Qt's writer should draw such a job.
    bool NeedsQtsWriter() const { return m_needsQt; }

private:
    friend class PdfPageSurface;
    // A line's operators from its start on the baseline: the text's between
    // BT and ET after the line's text matrix, the outlines' after moving the
    // origin there.
    struct Line {
        std::string text, outlines;
    };
    struct Font {
        FontSpec wanted;
        double scale = 1;
        QFont font;
        QFontMetricsF metrics{QFont()};
        double lineSpacing = 0, ascent = 0;
        QRawFont face;                          // the font's own face
        std::unique_ptr<DirectShaper> shaper;   // set when it places glyphs as Qt's layout does
        QHash<QString, Line> thisPage, lastPage;
    };
    // The glyphs of one face in a line.
    struct Run {
        QRawFont face;
        std::vector<ShapedGlyph> glyphs; // a length of -1: the characters are not known
    };
    void AddFont(Font& font);
    const Line& LineOf(Font& font, const QString& line);
    Line LayOut(const Font& font, const QString& line);
    // The line as Qt's text layout sets it; with `readText`, the glyphs of
    // the line's faces whose characters are not known yet are given them.
    std::vector<Run> QtRuns(const Font& font, const QString& line, bool readText);
    pdf::EmbeddedFont* FaceOf(const QRawFont& raw);

    pdf::FontSet& m_fonts;
    ResolutionDevice m_device;
    std::deque<Font> m_fontList; // stays put as fonts are added
    std::vector<std::pair<QRawFont, pdf::EmbeddedFont*>> m_faces;
    bool m_needsQt = false;
};

class PdfPageSurface : public DrawingSurface {
public:
    // Begins a page of the document; the caller ends it once it is drawn.
    PdfPageSurface(pdf::Document& document, PdfPageText& text, double pixelsPerInch);

    double UnitsPerInch() const override { return 1; }
    double PixelsPerInchX() const override { return m_ppi; }
    double PixelsPerInchY() const override { return m_ppi; }
    void FillRectsPixels(std::span<const QRectF> pixels, const QColor& color) override;
    void SetFont(const FontSpec& font, double scale) override;
    double TextHeight(const QString& text) override;
    double TextWidth(const QString& text) override;
    void DrawTextLine(const QString& line) override;
    void DrawPicture(const QImage& picture, const QRectF& units) override;
    void FillRect(const QRectF& units, const QColor& color) override;

private:
    void SetFill(const QColor& color);
    void AppendRect(const QRectF& pixels);

    pdf::Document& m_document;
    std::string& m_content;
    PdfPageText& m_text;
    double m_ppi;
    PdfPageText::Font* m_font = nullptr;
    QColor m_textColor = Qt::black;
    QColor m_fill;
    bool m_fillSet = false;
};
