/*
 * Lays out text lines for the PDF writer and turns them into text operators in embedded fonts, or
 * into outline paths when a face cannot be embedded. FontFor creates a Font for each spec and
 * scale, measured at the document's resolution, and attaches a DirectShaper only if it matches
 * Qt's layout exactly on sample lines. LineOf caches the current page's lines and reuses the
 * previous page's, and NextPage rotates the two caches. LayOut takes positions from the shaper or
 * from QTextLayout and records each glyph's characters so the text can be extracted. m_needsQt
 * marks documents that should go to Qt's writer instead.
 */
#include "printing/PdfPageText.h"

#include "envelope/PainterSurface.h"
#include "pdf/FontTables.h"
#include "pdf/PdfNumbers.h"

#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Differences below this (device pixels, 1/24,000 in) are left to the
// font's widths; a larger one is corrected, so they never add up.
constexpr double kSlack = 0.05;

// Copies a glyph path into PDF path operators, shifted to the glyph's position. A curve is one
// CurveTo element followed by two data elements; it is written as one c with three points, and the
// loop then skips the two data elements.
void AppendOutline(std::string& out, const QPainterPath& path, QPointF at) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            pdf::AppendPoint(out, at.x() + e.x, at.y() + e.y);
            out += "m\n";
            break;
        case QPainterPath::LineToElement:
            pdf::AppendPoint(out, at.x() + e.x, at.y() + e.y);
            out += "l\n";
            break;
        case QPainterPath::CurveToElement:
            for (int k = 0; k < 3 && i + k < path.elementCount(); ++k)
                pdf::AppendPoint(out, at.x() + path.elementAt(i + k).x, at.y() + path.elementAt(i + k).y);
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
    // There is one slot more than the line's units. One glyph is written per code point, so count
    // comes back as the number of glyphs written.
    std::vector<quint32> glyphs(size_t(line.size()) + 1);
    int count = int(glyphs.size());
    if (!raw.glyphIndexesForChars(line.constData(), int(line.size()), glyphs.data(), &count)) return;
    int unit = 0;
    for (int i = 0; i < count && unit < line.size(); ++i) {
        // Each glyph consumes two units for a surrogate pair and one otherwise. For example, in a
        // line of a, a surrogate pair, then b, glyph 1 takes units 1–2 and glyph 2 takes unit 3.
        const int length = line.at(unit).isHighSurrogate() && unit + 1 < line.size() ? 2 : 1;
        if (wanted.contains(glyphs[size_t(i)])) face.SetText(glyphs[size_t(i)], line.mid(unit, length));
        unit += length;
    }
}

} // namespace

// Fonts are found by an exact comparison of the spec and the scale. Any new pair builds its
// metrics, its raw face and possibly a shaper.
PdfPageText::Font& PdfPageText::FontFor(const FontSpec& wanted, double scale) {
    auto found = std::find_if(m_fontList.begin(), m_fontList.end(),
                              [&](const Font& f) { return f.wanted == wanted && f.scale == scale; });
    if (found != m_fontList.end()) return *found;
    Font& font = m_fontList.emplace_back();
    font.wanted = wanted;
    font.scale = scale;
    // Sizes in points are made to the document's resolution, not the screen's.
    font.font = QFont(PainterSurface::FontFor(wanted, scale), &m_device);
    font.metrics = QFontMetricsF(font.font, &m_device);
    font.lineSpacing = font.metrics.lineSpacing();
    font.ascent = font.metrics.ascent();
    AddShaper(font);
    // A style the chosen face lacks flags the document for Qt's writer.
    if ((wanted.bold && !pdf::IsBold(font.face)) || (wanted.italic && !pdf::IsItalic(font.face))) m_needsQt = true;
    return font;
}

// This page's lines become the previous page's, and older ones are dropped. The cache therefore
// holds at most two pages of lines.
void PdfPageText::NextPage() {
    for (Font& font : m_fontList) {
        font.lastPage.swap(font.thisPage);
        font.thisPage.clear();
    }
}

// A null result is recorded too, so each face is asked of m_fonts once.
pdf::EmbeddedFont* PdfPageText::FaceOf(const QRawFont& raw) {
    for (const auto& [known, face] : m_faces)
        if (known == raw) return face;
    pdf::EmbeddedFont* face = m_fonts.For(raw);
    m_faces.emplace_back(raw, face);
    return face;
}

const PdfPageText::Line& PdfPageText::LineOf(Font& font, const QString& line) {
    if (const auto drawn = font.thisPage.constFind(line); drawn != font.thisPage.cend()) return *drawn;
    // A line drawn on the previous page, such as a repeated return address, is copied rather than
    // laid out again.
    if (const auto before = font.lastPage.constFind(line); before != font.lastPage.cend())
        return *font.thisPage.insert(line, *before);
    return *font.thisPage.insert(line, LayOut(font, line));
}

std::vector<PdfPageText::Run> PdfPageText::QtRuns(const Font& font, const QString& text, bool readText) {
    QTextLayout layout(text, font.font, &m_device);
    layout.setCacheEnabled(true); // else the glyph runs are shaped a second time
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    layout.endLayout();
    // QTextLayout gives positions from the line's top. Subtracting the ascent makes y relative to
    // the baseline, as the direct shaper's positions are.
    const double ascent = textLine.ascent();

    std::vector<Run> runs;
    for (const QGlyphRun& glyphRun : layout.glyphRuns()) {
        Run run{glyphRun.rawFont(), {}};
        const QList<quint32> glyphs = glyphRun.glyphIndexes();
        const QList<QPointF> positions = glyphRun.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            run.glyphs.push_back({glyphs[i], positions[i].x(), positions[i].y() - ascent, 0, -1});
        // When readText is false, as in the sample checks, the embedded fonts are left untouched.
        pdf::EmbeddedFont* face = readText ? FaceOf(run.face) : nullptr;
        QList<quint32> unread;
        if (face)
            for (quint32 g : glyphs)
                if (!face->Use(g) && !unread.contains(g)) unread << g;
        if (!unread.isEmpty()) {
            // The first pass maps single code points to glyphs. Whatever Use still answers false
            // for afterwards is taken from the layout's character-by-character runs.
            ReadGlyphsBack(*face, run.face, text, unread);
            // A glyph made of several characters (a ligature) reads as all of them.
            for (quint32 g : unread) {
                if (face->Use(g)) continue;
                QString chars;
                for (int i = 0; i < text.size(); ++i)
                    for (const QGlyphRun& part : layout.glyphRuns(i, 1))
                        if (part.rawFont() == run.face && part.glyphIndexes().contains(g)) chars += text.at(i);
                face->SetText(g, chars);
            }
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

PdfPageText::Line PdfPageText::LayOut(const Font& font, const QString& text) {
    std::vector<Run> runs;
    std::vector<ShapedGlyph> shaped;
    // The direct shaper is tried first, and a refused line falls back to QTextLayout.
    if (font.shaper && font.shaper->Shape(text, shaped)) {
        if (pdf::EmbeddedFont* face = FaceOf(font.face))
            for (const ShapedGlyph& g : shaped)
                if (!face->Use(g.glyph) && g.length > 0) face->SetText(g.glyph, text.mid(g.from, g.length));
        runs.push_back({font.face, std::move(shaped)});
    } else {
        runs = QtRuns(font, text, true);
    }

    Line line;
    double penX = 0, penY = 0; // where the text's line matrix is, from the line's start
    for (const Run& run : runs) {
        pdf::EmbeddedFont* face = FaceOf(run.face);
        // A face that cannot be embedded is drawn as outlines and flags the document for Qt's
        // writer.
        if (!face) {
            m_needsQt = true;
            for (const ShapedGlyph& g : run.glyphs)
                AppendOutline(line.outlines, run.face.pathForGlyph(g.glyph), QPointF(g.x, g.y));
            continue;
        }
        const double size = run.face.pixelSize();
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
        for (const ShapedGlyph& g : run.glyphs) {
            face->Use(g.glyph);
            // A new TJ array starts at the run's first glyph, and again whenever the baseline
            // moves vertically by more than the slack.
            if (!open || std::abs(g.y - penY) > kSlack) {
                if (open) {
                    putCodes();
                    line.text += "]TJ ";
                }
                if (g.x != penX || g.y != penY) {
                    // The move is relative to the previous array's start, with y negated because
                    // the text matrix flips y.
                    pdf::AppendPoint(line.text, g.x - penX, -(g.y - penY));
                    line.text += "Td ";
                }
                line.text += '[';
                penX = x = g.x;
                penY = g.y;
                open = true;
            } else if (std::abs(g.x - x) > kSlack) {
                putCodes();
                pdf::AppendNumber(line.text, -(g.x - x) * 1000 / size, 2);
                x = g.x;
            }
            // Two bytes, high byte first, carry the glyph index.
            codes += char(g.glyph >> 8);
            codes += char(g.glyph & 0xFF);
            // The width is in thousandths of the em, so scaling by size / 1000 gives pixels.
            x += face->Width(g.glyph) * size / 1000;
        }
        if (open) {
            putCodes();
            line.text += "]TJ ";
        }
    }
    return line;
}

// Lines that show whether the direct shaper sets a face as Qt's layout
// does: kerning pairs, ligatures, digits alone, accents, spaces.
void PdfPageText::AddShaper(Font& font) {
    static const char* const kSamples[] = {
        "Acme Tax Service", "1 Main St", "Anytown, ST 12345", "100 Oak Ave", "62704-1234",
        "Springfield, IL 62704-1234", "P.O. Box 17, Suite #4 (rear) & Co.", "AVATAR Ty To Wa Yo LT ff fi fl ffi",
        "Thank you for your trust!", "J\u00fcrgen M\u00fcller-Stra\u00dfe \u0141\u00f3d\u017a \u00c5ngstr\u00f6m",
    };
    // The shaper and the embedded text both use the raw face Qt picks for the font.
    font.face = QRawFont::fromFont(font.font);
    auto shaper = std::make_unique<DirectShaper>(font.face, font.font.pointSizeF());
    std::vector<ShapedGlyph> direct;
    for (const char* sample : kSamples) {
        const QString text = QString::fromUtf8(sample);
        const std::vector<Run> qt = QtRuns(font, text, false);
        // Any refusal, a line Qt splits across runs or faces, or a different glyph count leaves
        // font.shaper null. Every line of that font then goes through QTextLayout.
        if (!shaper->Shape(text, direct) || qt.size() != 1 || !(qt[0].face == font.face) ||
            qt[0].glyphs.size() != direct.size())
            return;
        for (size_t i = 0; i < direct.size(); ++i) {
            const ShapedGlyph &a = qt[0].glyphs[i], &b = direct[i];
            // Glyphs must be identical, and positions must agree within 1e-6 pixels.
            if (a.glyph != b.glyph || std::abs(a.x - b.x) > 1e-6 || std::abs(a.y - b.y) > 1e-6) return;
        }
    }
    font.shaper = std::move(shaper);
}
