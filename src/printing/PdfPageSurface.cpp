/*
 * Writes one PDF page's content stream for the envelope drawing code. The constructor begins the
 * page and keeps a reference to its content string, and each drawing call appends operators in
 * device pixels at the document's resolution. The fill colour is remembered, so consecutive fills
 * in one colour write a single rg. Text goes through the shared PdfPageText, which chooses fonts
 * and caches laid-out lines across pages. Each DrawTextLine moves the current position down by one
 * line spacing.
 */
#include "printing/PdfPageSurface.h"

#include "envelope/PainterSurface.h"
#include "pdf/PdfNumbers.h"

#include <cmath>

PdfPageSurface::PdfPageSurface(pdf::Document& document, PdfPageText& text, double pixelsPerInch)
    : m_document(document), m_content(document.BeginPage()), m_text(text), m_ppi(pixelsPerInch) {}

void PdfPageSurface::SetFill(const QColor& color) {
    // m_fillSet makes the first call always write a colour, whatever m_fill starts as.
    if (m_fillSet && color == m_fill) return;
    m_fill = color;
    m_fillSet = true;
    pdf::AppendNumber(m_content, color.redF(), 3);
    m_content += ' ';
    pdf::AppendNumber(m_content, color.greenF(), 3);
    m_content += ' ';
    pdf::AppendNumber(m_content, color.blueF(), 3);
    m_content += " rg\n";
}

void PdfPageSurface::AppendRect(const QRectF& r) {
    // The buffer holds four numbers and their separators.
    char line[4 * 32 + 8];
    char* at = line;
    for (const double value : {r.x(), r.y(), r.width(), r.height()}) {
        at = pdf::WriteNumber(at, value, 3);
        *at++ = ' ';
    }
    // This writes "x y w h re"; each caller adds its own paint operator after it.
    m_content.append(line, size_t(at - line));
    m_content += "re\n";
}

void PdfPageSurface::FillRectsPixels(std::span<const QRectF> pixels, const QColor& color) {
    if (pixels.empty()) return;
    SetFill(color);
    // Measured from the first rectangle, the bars of a barcode are small
    // whole numbers: less to write and to compress than their positions.
    const QPointF origin = pixels.front().topLeft();
    // The translation sits inside q … Q so it does not affect later drawing. For example, with the
    // origin at (1000, 200), a bar at (1012, 200, 6, 300) is written as 12 0 6 300.
    m_content += "q 1 0 0 1 ";
    pdf::AppendPoint(m_content, origin.x(), origin.y());
    m_content += "cm\n";
    for (const QRectF& r : pixels) AppendRect(r.translated(-origin));
    // A single fill paints all the rectangles.
    m_content += "f Q\n";
}

void PdfPageSurface::SetFont(const FontSpec& wanted, double scale) {
    m_textColor = PainterSurface::ColorOf(wanted.color);
    m_font = &m_text.FontFor(wanted, scale);
}

double PdfPageSurface::TextHeight(const QString& text) {
    if (text.isEmpty()) return 0;
    // Lines are split at CRLF, so two breaks mean three lines. Their pixel spacing is divided by
    // the resolution to give inches.
    return double(text.count(QLatin1String("\r\n")) + 1) * m_font->lineSpacing / m_ppi;
}

double PdfPageSurface::TextWidth(const QString& text) {
    double widest = 0;
    // The width is that of the widest line, in pixels and then in inches.
    for (const QString& line : text.split(QLatin1String("\r\n")))
        widest = std::max(widest, m_font->metrics.horizontalAdvance(line));
    return widest / m_ppi;
}

void PdfPageSurface::DrawTextLine(const QString& text) {
    const QPointF at = ToPixels(current);
    const QPointF baseline(at.x(), at.y() + m_font->ascent);
    // The position moves down before the empty-text return, so a blank line still takes its space.
    current.ry() += m_font->lineSpacing / m_ppi;
    if (text.isEmpty()) return;
    const PdfPageText::Line& line = m_text.LineOf(*m_font, text);
    SetFill(m_textColor);
    // The text after its line matrix, the outlines after moving the origin,
    // both to the line's start on the baseline.
    const auto placed = [&](const std::string& body, const char* open, const char* placing, const char* close) {
        if (body.empty()) return;
        m_content += open;
        pdf::AppendPoint(m_content, baseline.x(), baseline.y());
        m_content += placing;
        m_content += body;
        m_content += close;
    };
    // The text matrix flips y with 1 0 0 -1, so glyphs stand upright in the page's y-down space.
    placed(line.text, "BT 1 0 0 -1 ", "Tm ", "ET\n");
    // Glyphs without an embedded face arrive as outline paths, shifted to the same baseline start.
    placed(line.outlines, "q 1 0 0 1 ", "cm\n", "f Q\n");
    if (m_font->wanted.underline) {
        // Where drawText puts it: from the whole pixel at the start to the
        // one at the end, the face's thickness centred on its position.
        const double width = m_font->metrics.horizontalAdvance(text);
        const double thickness = m_font->metrics.lineWidth();
        const double y = baseline.y() + m_font->metrics.underlinePos();
        // For example, a line starting at x 10.6 with width 20 is underlined from 10 to 30.
        const double left = std::floor(baseline.x()), right = std::floor(baseline.x() + width);
        AppendRect(QRectF(left, y - thickness / 2, right - left, thickness));
        m_content += "f\n";
    }
}

void PdfPageSurface::DrawPicture(const QImage& picture, const QRectF& units) {
    if (picture.isNull()) return;
    // The corners are converted separately, so the pixel rectangle spans from the top-left to the
    // bottom-right.
    const QRectF pixels(ToPixels(units.topLeft()), ToPixels(units.bottomRight()));
    const std::string& name = m_document.Picture(picture, true);
    m_content += "q ";
    pdf::AppendPoint(m_content, pixels.width(), 0);
    // An image occupies the unit square. This matrix stretches it to the rectangle's size and
    // flips it with the negative height. It is anchored at the bottom edge so the image stands
    // upright in y-down space.
    pdf::AppendPoint(m_content, 0, -pixels.height());
    pdf::AppendPoint(m_content, pixels.left(), pixels.bottom());
    m_content += "cm /" + name + " Do Q\n";
}

void PdfPageSurface::FillRect(const QRectF& units, const QColor& color) {
    SetFill(color);
    AppendRect(QRectF(ToPixels(units.topLeft()), ToPixels(units.bottomRight())));
    m_content += "f\n";
}
