#include "printing/PdfPageSurface.h"

#include "envelope/PainterSurface.h"
#include "pdf/PdfNumbers.h"

#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Differences below this (device pixels, 1/24,000 in) are left to the
// font's widths; a larger one is corrected, so they never add up.
constexpr double kSlack = 0.05;
// The slant and the stroke that stand in for an italic or bold face the
// font does not have, as fractions of the font size.
constexpr double kFakeSlant = 0.2, kFakeStroke = 0.03;

void AppendPoint(std::string& out, double x, double y) {
    pdf::AppendNumber(out, x, 3);
    out += ' ';
    pdf::AppendNumber(out, y, 3);
    out += ' ';
}

void AppendOutline(std::string& out, const QPainterPath& path, QPointF at) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            AppendPoint(out, at.x() + e.x, at.y() + e.y);
            out += "m\n";
            break;
        case QPainterPath::LineToElement:
            AppendPoint(out, at.x() + e.x, at.y() + e.y);
            out += "l\n";
            break;
        case QPainterPath::CurveToElement:
            for (int k = 0; k < 3 && i + k < path.elementCount(); ++k)
                AppendPoint(out, at.x() + path.elementAt(i + k).x, at.y() + path.elementAt(i + k).y);
            out += "c\n";
            i += 2;
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
}

// The glyph each character of the line maps to in the face, by code point.
void ReadGlyphsBack(pdf::EmbeddedFont& face, const QRawFont& raw, const QString& line,
                    const QList<quint32>& wanted) {
    std::vector<quint32> glyphs(size_t(line.size()) + 1);
    int count = int(glyphs.size());
    if (!raw.glyphIndexesForChars(line.constData(), int(line.size()), glyphs.data(), &count)) return;
    int unit = 0;
    for (int i = 0; i < count && unit < line.size(); ++i) {
        const int length = line.at(unit).isHighSurrogate() && unit + 1 < line.size() ? 2 : 1;
        if (wanted.contains(glyphs[size_t(i)])) face.SetText(glyphs[size_t(i)], line.mid(unit, length));
        unit += length;
    }
}

} // namespace

int ResolutionDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmWidth:
    case PdmHeight: return 100 * m_dpi;
    case PdmWidthMM:
    case PdmHeightMM: return 2540;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}

void PdfPageText::NextPage() {
    for (Font& font : m_fontList) {
        font.lastPage.swap(font.thisPage);
        font.thisPage.clear();
    }
}

pdf::EmbeddedFont* PdfPageText::FaceOf(const QRawFont& raw) {
    for (const auto& [known, face] : m_faces)
        if (known == raw) return face;
    pdf::EmbeddedFont* face = m_fonts.For(raw);
    m_faces.emplace_back(raw, face);
    return face;
}

const PdfPageText::Line& PdfPageText::LineOf(Font& font, const QString& line) {
    if (const auto drawn = font.thisPage.constFind(line); drawn != font.thisPage.cend()) return *drawn;
    if (const auto before = font.lastPage.constFind(line); before != font.lastPage.cend())
        return *font.thisPage.insert(line, *before);
    return *font.thisPage.insert(line, LayOut(font, line));
}

PdfPageText::Line PdfPageText::LayOut(const Font& font, const QString& text) {
    QTextLayout layout(text, font.font, &m_device);
    layout.setCacheEnabled(true); // else the glyph runs are shaped a second time
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    layout.endLayout();
    const double ascent = textLine.ascent();

    Line line;
    if (font.fakeBold) {
        line.text += "2 Tr ";
        pdf::AppendNumber(line.text, font.metrics.ascent() * kFakeStroke, 2);
        line.text += " w ";
    }
    double penX = 0, penY = 0; // where the text's line matrix is, from the line's start
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        pdf::EmbeddedFont* face = FaceOf(raw);
        if (!face) {
            m_unembedded = true;
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                AppendOutline(line.outlines, raw.pathForGlyph(glyphs[i]),
                              QPointF(positions[i].x(), positions[i].y() - ascent));
            continue;
        }
        QList<quint32> unread;
        for (quint32 g : glyphs)
            if (!face->Use(g) && !unread.contains(g)) unread << g;
        if (!unread.isEmpty()) {
            ReadGlyphsBack(*face, raw, text, unread);
            // A glyph made of several characters (a ligature) reads as all of them.
            for (quint32 g : unread) {
                if (face->Use(g)) continue;
                QString chars;
                for (int i = 0; i < text.size(); ++i)
                    for (const QGlyphRun& part : layout.glyphRuns(i, 1))
                        if (part.rawFont() == raw && part.glyphIndexes().contains(g)) chars += text.at(i);
                face->SetText(g, chars);
            }
        }
        const double size = raw.pixelSize();
        line.text += '/';
        line.text += face->ResourceName();
        line.text += ' ';
        pdf::AppendNumber(line.text, size, 3);
        line.text += " Tf ";
        bool open = false;
        double x = 0;      // where the next glyph goes without a correction
        std::string codes; // the glyphs since the last correction, two bytes each
        const auto putCodes = [&] {
            pdf::AppendLiteral(line.text, codes);
            codes.clear();
        };
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const double gx = positions[i].x(), gy = positions[i].y() - ascent;
            if (!open || std::abs(gy - penY) > kSlack) {
                if (open) {
                    putCodes();
                    line.text += "]TJ ";
                }
                if (gx != penX || gy != penY) {
                    AppendPoint(line.text, gx - penX, -(gy - penY));
                    line.text += "Td ";
                }
                line.text += '[';
                penX = x = gx;
                penY = gy;
                open = true;
            } else if (std::abs(gx - x) > kSlack) {
                putCodes();
                pdf::AppendNumber(line.text, -(gx - x) * 1000 / size, 2);
                x = gx;
            }
            codes += char(glyphs[i] >> 8);
            codes += char(glyphs[i] & 0xFF);
            x += face->Width(glyphs[i]) * size / 1000;
        }
        if (open) putCodes();
        if (open) line.text += "]TJ ";
    }
    if (font.fakeBold) line.text += "0 Tr ";
    return line;
}

PdfPageSurface::PdfPageSurface(pdf::Document& document, PdfPageText& text, double pixelsPerInch)
    : m_document(document), m_content(document.BeginPage()), m_text(text), m_ppi(pixelsPerInch) {}

void PdfPageSurface::SetFill(const QColor& color) {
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
    AppendPoint(m_content, r.x(), r.y());
    AppendPoint(m_content, r.width(), r.height());
    m_content += "re\n";
}

void PdfPageSurface::FillRectsPixels(std::span<const QRectF> pixels, const QColor& color) {
    if (pixels.empty()) return;
    SetFill(color);
    // Measured from the first rectangle, the bars of a barcode are small
    // whole numbers: less to write and to compress than their positions.
    const QPointF origin = pixels.front().topLeft();
    m_content += "q 1 0 0 1 ";
    AppendPoint(m_content, origin.x(), origin.y());
    m_content += "cm\n";
    for (const QRectF& r : pixels) AppendRect(r.translated(-origin));
    m_content += "f Q\n";
}

void PdfPageSurface::SetFont(const FontSpec& wanted, double scale) {
    m_textColor = PainterSurface::ColorOf(wanted.color);
    auto& fonts = m_text.m_fontList;
    auto found = std::find_if(fonts.begin(), fonts.end(), [&](const PdfPageText::Font& f) {
        return f.wanted == wanted && f.scale == scale;
    });
    if (found == fonts.end()) {
        PdfPageText::Font entry;
        entry.wanted = wanted;
        entry.scale = scale;
        // Sizes in points are made to the document's resolution, not the screen's.
        entry.font = QFont(PainterSurface::FontFor(wanted, scale), &m_text.m_device);
        entry.metrics = QFontMetricsF(entry.font, &m_text.m_device);
        entry.lineSpacing = entry.metrics.lineSpacing();
        entry.ascent = entry.metrics.ascent();
        const QRawFont primary = QRawFont::fromFont(entry.font);
        entry.fakeBold = wanted.bold && primary.weight() < QFont::DemiBold;
        entry.fakeItalic = wanted.italic && primary.style() == QFont::StyleNormal;
        found = fonts.insert(fonts.end(), std::move(entry));
    }
    m_font = &*found;
}

double PdfPageSurface::TextHeight(const QString& text) {
    if (text.isEmpty()) return 0;
    return double(text.count(QLatin1String("\r\n")) + 1) * m_font->lineSpacing / m_ppi;
}

double PdfPageSurface::TextWidth(const QString& text) {
    double widest = 0;
    for (const QString& line : text.split(QLatin1String("\r\n")))
        widest = std::max(widest, m_font->metrics.horizontalAdvance(line));
    return widest / m_ppi;
}

void PdfPageSurface::DrawTextLine(const QString& text) {
    const QPointF at = ToPixels(current);
    const QPointF baseline(at.x(), at.y() + m_font->ascent);
    current.ry() += m_font->lineSpacing / m_ppi;
    if (text.isEmpty()) return;
    const PdfPageText::Line& line = m_text.LineOf(*m_font, text);
    SetFill(m_textColor);
    if (m_font->fakeBold) { // the stroke that thickens the face, in the text's colour
        AppendPoint(m_content, m_textColor.redF(), m_textColor.greenF());
        pdf::AppendNumber(m_content, m_textColor.blueF(), 3);
        m_content += " RG\n";
    }
    if (!line.text.empty()) {
        m_content += m_font->fakeItalic ? "BT 1 0 " : "BT 1 0 0 -1 ";
        if (m_font->fakeItalic) {
            pdf::AppendNumber(m_content, kFakeSlant, 3);
            m_content += " -1 ";
        }
        AppendPoint(m_content, baseline.x(), baseline.y());
        m_content += "Tm ";
        m_content += line.text;
        m_content += "ET\n";
    }
    if (!line.outlines.empty()) {
        m_content += "q 1 0 0 1 ";
        AppendPoint(m_content, baseline.x(), baseline.y());
        m_content += "cm\n";
        m_content += line.outlines;
        m_content += "f Q\n";
    }
    if (m_font->wanted.underline) {
        // Where drawText puts it: from the whole pixel at the start to the
        // one at the end, the face's thickness centred on its position.
        const double width = m_font->metrics.horizontalAdvance(text);
        const double thickness = m_font->metrics.lineWidth();
        const double y = baseline.y() + m_font->metrics.underlinePos();
        const double left = std::floor(baseline.x()), right = std::floor(baseline.x() + width);
        AppendRect(QRectF(left, y - thickness / 2, right - left, thickness));
        m_content += "f\n";
    }
}

void PdfPageSurface::DrawPicture(const QImage& picture, const QRectF& units) {
    if (picture.isNull()) return;
    const QRectF pixels(ToPixels(units.topLeft()), ToPixels(units.bottomRight()));
    const std::string& name = m_document.Picture(picture, true);
    m_content += "q ";
    AppendPoint(m_content, pixels.width(), 0);
    AppendPoint(m_content, 0, -pixels.height());
    AppendPoint(m_content, pixels.left(), pixels.bottom());
    m_content += "cm /" + name + " Do Q\n";
}

void PdfPageSurface::FillRect(const QRectF& units, const QColor& color) {
    SetFill(color);
    AppendRect(QRectF(ToPixels(units.topLeft()), ToPixels(units.bottomRight())));
    m_content += "f\n";
}
