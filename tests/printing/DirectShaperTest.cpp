/*
 * Checks DirectShaper, which shapes a line with a single raw font, against Qt's QTextLayout on a
 * ResolutionDevice of 1200. QtLayout lays out one unwrapped line and returns its glyphs with y
 * measured from the baseline, along with the raw font Qt chose. AddressLine builds random
 * address-like text from a fixed seed, so failures repeat. The tests require glyphs and positions
 * identical to Qt's, refusal of text one face cannot set alone, and glyph character ranges that
 * cover the text exactly once.
 */
#include "printing/DirectShaper.h"
#include "printing/ResolutionDevice.h"

#include <QRandomGenerator>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The glyphs and positions Qt's text layout gives a line, on a device of the
// PDF's resolution, baseline at 0.
std::vector<ShapedGlyph> QtLayout(const QString& text, const QFont& font, QPaintDevice* device, QRawFont* face) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<ShapedGlyph> glyphs;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // More than one glyph run means Qt split the line, so the empty result makes the size
    // comparison fail instead.
    if (runs.size() != 1) return {};
    *face = runs[0].rawFont();
    for (qsizetype i = 0; i < runs[0].glyphIndexes().size(); ++i)
        glyphs.push_back({runs[0].glyphIndexes()[i], runs[0].positions()[i].x(),
                          runs[0].positions()[i].y() - line.ascent()});
    return glyphs;
}

// Address-like lines: names, numbers, punctuation, accented letters.
QString AddressLine(QRandomGenerator& random) {
    static const QString pieces[] = {
        "Acme",  "Tax",  "Service", "Oak",    "Ave",      "Springfield,", "IL",  "P.O.", "Box",    "Suite",
        "#4",    "LLC",  "Wayne",   "Tower",  "AVATAR",   "Yvonne",       "Ty",  "Lw",   "office", "affluent",
        "J\u00fcrgen", "M\u00fcller-Stra\u00dfe", "\u00c5ngstr\u00f6m", "Fran\u00e7ois", "(rear)", "&", "c/o", "'s",
    };
    QString line;
    // One to five words, each a number below 100000 about a third of the time.
    const int words = 1 + random.bounded(5);
    for (int w = 0; w < words; ++w) {
        if (w) line += ' ';
        if (random.bounded(3) == 0)
            line += QString::number(random.bounded(100000));
        else
            line += pieces[random.bounded(int(std::size(pieces)))];
    }
    return line;
}

// A shaper of the face at a size, on the PDF's resolution.
std::unique_ptr<DirectShaper> ShaperFor(const char* family, int points) {
    // One device is shared by every call.
    static ResolutionDevice device(1200);
    QFont wanted(family);
    wanted.setPointSize(points);
    return std::make_unique<DirectShaper>(QRawFont::fromFont(QFont(wanted, &device)), points);
}

} // namespace

// What the PDF writer's fast path rests on: the same glyphs at the same
// places as Qt's layout, for the faces and sizes an office uses.
TEST(DirectShaper, PlacesGlyphsAsQtsLayoutDoes) {
    ResolutionDevice device(1200);
    // A fixed seed, so every run draws the same lines.
    QRandomGenerator random(20261213);
    for (const char* family : {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "DejaVu Serif"}) {
        for (const bool bold : {false, true}) {
            for (const double points : {8.0, 10.0, 12.0, 14.0, 23.5}) {
                QFont wanted(family);
                wanted.setPointSizeF(points);
                wanted.setBold(bold);
                const QFont font(wanted, &device);
                const QRawFont face = QRawFont::fromFont(font);
                DirectShaper shaper(face, points);
                for (int i = 0; i < 60; ++i) {
                    // The first line is always the fixed city line; the other 59 are random.
                    const QString text = i == 0 ? QString("Springfield, IL 62704-1234") : AddressLine(random);
                    QRawFont qtFace;
                    const std::vector<ShapedGlyph> qt = QtLayout(text, font, &device, &qtFace);
                    std::vector<ShapedGlyph> direct;
                    const std::string where =
                        std::string(family) + (bold ? " bold " : " ") + std::to_string(points) + ": " + text.toStdString();
                    ASSERT_TRUE(shaper.Shape(text, direct)) << where;
                    // Qt must have used the very face the shaper was given, or the glyph indexes
                    // would not be comparable.
                    ASSERT_EQ(qtFace, face) << where;
                    ASSERT_EQ(direct.size(), qt.size()) << where;
                    for (size_t g = 0; g < qt.size(); ++g) {
                        // The 1e-9 tolerance allows only rounding differences.
                        const bool same = direct[g].glyph == qt[g].glyph && std::abs(direct[g].x - qt[g].x) < 1e-9 &&
                                          std::abs(direct[g].y - qt[g].y) < 1e-9;
                        ASSERT_TRUE(same) << where << ": glyph " << g << " is " << direct[g].glyph << " at "
                                          << direct[g].x << ", " << direct[g].y << "; Qt's " << qt[g].glyph << " at "
                                          << qt[g].x << ", " << qt[g].y;
                    }
                }
            }
        }
    }
}

TEST(DirectShaper, LeavesToQtWhatOneFaceCannotSetAlone) {
    const auto shaper = ShaperFor("Liberation Sans", 12);
    std::vector<ShapedGlyph> glyphs;
    EXPECT_TRUE(shaper->Shape("Acme Tax Service", glyphs));
    // One glyph for each of the 16 characters.
    EXPECT_EQ(glyphs.size(), 16u);
    // A check mark, two right-to-left words and a tab each make Shape return false, leaving the
    // line to Qt.
    for (const char* text : {"Checked \u2713", "\u05e9\u05dc\u05d5\u05dd", "Tab\there", "\u0645\u0631\u062d\u0628\u0627"})
        EXPECT_FALSE(shaper->Shape(QString::fromUtf8(text), glyphs)) << text;
}

TEST(DirectShaper, EachGlyphNamesTheCharactersItStandsFor) {
    const auto shaper = ShaperFor("DejaVu Sans", 12);
    std::vector<ShapedGlyph> glyphs;
    const QString text = "office fluff";
    ASSERT_TRUE(shaper->Shape(text, glyphs));
    QString read;
    for (const ShapedGlyph& g : glyphs) read += text.mid(g.from, g.length);
    // Joining each glyph's from/length slice must rebuild the text, so a ligature glyph covers all
    // its characters and no character is counted twice.
    EXPECT_EQ(read, text) << "every character once, ligatures included";
}
