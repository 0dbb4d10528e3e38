#include "pdf/FontTables.h"
#include "pdf/PdfNumbers.h"
#include "pdf/TrueTypeSubset.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <functional>

TEST(PdfNumbers, AsAContentStreamWritesThem) {
    struct Case {
        double value;
        int decimals;
        const char* written;
    } const cases[] = {
        {0, 3, "0"},          {12, 3, "12"},       {12.5, 3, "12.5"},   {-3.25, 2, "-3.25"},
        {0.0004, 3, "0"},     {-0.0004, 3, "0"},   {2.9996, 3, "3"},    {481.0625, 3, "481.063"},
        {0.06, 6, "0.06"},    {-0.06, 6, "-0.06"}, {1e6 + 0.5, 0, "1000001"},
    };
    for (const Case& c : cases) {
        std::string out;
        pdf::AppendNumber(out, c.value, c.decimals);
        EXPECT_EQ(out, c.written) << c.value;
    }
}

TEST(PdfNumbers, LiteralStringsGiveTheirBytesBack) {
    // Parentheses and backslashes are escaped; a bare CR would be read as a
    // line end, so glyph 13 must be escaped too.
    std::string out;
    pdf::AppendLiteral(out, std::string_view("\x00(\x00)\x00\\\x00\r\x00\n", 10));
    EXPECT_EQ(out, std::string("(\x00\\(\x00\\)\x00\\\\\x00\\r\x00\n)", 16));
}

namespace {

QRawFont Face(const QString& family) {
    QFont font(family);
    font.setPixelSize(100);
    return QRawFont::fromFont(font);
}

quint32 GlyphOf(const QRawFont& face, QChar c) {
    quint32 glyph = 0;
    int count = 1;
    face.glyphIndexesForChars(&c, 1, &glyph, &count);
    return glyph;
}

} // namespace

// The subset is a font a reader can load: the glyphs asked for keep their
// outlines, so do the parts of a composite glyph, the rest are empty.
TEST(TrueTypeSubset, KeepsTheGlyphsAskedForAndTheirParts) {
    const QRawFont face = Face("DejaVu Sans");
    ASSERT_TRUE(face.isValid());
    ASSERT_FALSE(face.fontTable("glyf").isEmpty()) << "a TrueType face";
    const quint32 a = GlyphOf(face, 'a'), aUmlaut = GlyphOf(face, QChar(0xC4)), capitalA = GlyphOf(face, 'A'),
                  z = GlyphOf(face, 'z');
    ASSERT_TRUE(a && aUmlaut && capitalA && z);
    const QByteArray subset = pdf::SubsetTrueType([&](const char tag[4]) { return face.fontTable(tag); }, {a, aUmlaut});
    ASSERT_FALSE(subset.isEmpty());
    const QRawFont reloaded(subset, 100);
    ASSERT_TRUE(reloaded.isValid());
    for (quint32 kept : {a, aUmlaut})
        EXPECT_EQ(reloaded.pathForGlyph(kept), face.pathForGlyph(kept)) << kept;
    // Ä is made of A and the dieresis in this face: A stays drawable.
    EXPECT_EQ(reloaded.pathForGlyph(capitalA), face.pathForGlyph(capitalA));
    EXPECT_TRUE(reloaded.pathForGlyph(z).isEmpty());
    EXPECT_LT(subset.size(), face.fontTable("glyf").size() / 10);
}

TEST(TrueTypeSubset, RefusesAFaceWithoutTrueTypeOutlines) {
    const QRawFont face = Face("Nimbus Sans"); // CFF outlines
    ASSERT_TRUE(face.isValid());
    ASSERT_TRUE(face.fontTable("glyf").isEmpty());
    EXPECT_TRUE(pdf::SubsetTrueType([&](const char tag[4]) { return face.fontTable(tag); }, {1, 2}).isEmpty());
}

// A font installed from anywhere may be damaged: the subset is then no font
// at all or one a reader can load, never a read past a table's end.
TEST(TrueTypeSubset, DamagedTablesGiveNoFontOrALoadableOne) {
    const QRawFont face = Face("DejaVu Sans");
    ASSERT_TRUE(face.isValid());
    const quint32 a = GlyphOf(face, 'a');
    const std::set<quint32> glyphs = {a, GlyphOf(face, QChar(0xC4)), 60000};
    // Where glyph a starts in the outlines.
    const bool longLoca = pdf::U16(face.fontTable("head"), 50) != 0;
    const QByteArray loca = face.fontTable("loca");
    const qsizetype aStarts = longLoca ? qsizetype(pdf::U32(loca, a * 4)) : qsizetype(pdf::U16(loca, a * 2)) * 2;
    const auto fill = [](QByteArray& t, qsizetype from, char byte) {
        for (qsizetype i = std::min(from, t.size()); i < t.size(); ++i) t[i] = byte;
    };
    struct Damage {
        const char* what;
        const char* tag;
        std::function<void(QByteArray&)> change;
    } const damages[] = {
        {"glyph offsets past the outlines", "loca", [&](QByteArray& t) { fill(t, t.size() / 2, '\xFF'); }},
        {"glyph offsets going backwards", "loca", [&](QByteArray& t) { fill(t, t.size() / 3, '\x01'); }},
        {"glyph offsets cut short", "loca", [](QByteArray& t) { t.truncate(10); }},
        {"outlines cut short", "glyf", [](QByteArray& t) { t.truncate(t.size() / 3); }},
        {"outlines cut inside a glyph asked for", "glyf", [&](QByteArray& t) { t.truncate(aStarts + 5); }},
        {"outlines of nothing but composite flags", "glyf", [&](QByteArray& t) { fill(t, 0, '\xFF'); }},
        {"more glyphs than the offsets hold", "maxp", [](QByteArray& t) { t[4] = t[5] = '\xFF'; }},
        {"fewer glyphs than asked for", "maxp", [](QByteArray& t) { t[4] = 0, t[5] = 3; }},
        {"header cut short", "head", [](QByteArray& t) { t.truncate(20); }},
        {"no advances", "hmtx", [](QByteArray& t) { t.clear(); }},
    };
    for (const Damage& d : damages) {
        const QByteArray subset = pdf::SubsetTrueType(
            [&](const char tag[4]) {
                QByteArray table = face.fontTable(tag);
                if (qstrncmp(tag, d.tag, 4) == 0) d.change(table);
                return QByteArray(table.constData(), table.size()); // no room past its end

            },
            glyphs);
        if (!subset.isEmpty()) {
            EXPECT_TRUE(QRawFont(subset, 20).isValid()) << d.what;
        }
    }
}
