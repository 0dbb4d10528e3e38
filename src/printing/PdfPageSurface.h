#pragma once
// The envelope's drawing surface on a page of a PDF the program writes
// itself: device pixels at the document's resolution, as on a printer page,
// text in embedded fonts that a reader can select and search.
#include "envelope/DrawingSurface.h"
#include "pdf/PdfDocument.h"
#include "printing/PdfPageText.h"

#include <string>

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
