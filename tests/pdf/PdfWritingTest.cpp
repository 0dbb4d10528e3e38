#include "pdf/PdfNumbers.h"
#include "pdf/TrueTypeSubset.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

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
