/*
 * Embeds TrueType faces in a PDF as Type0 fonts over CIDFontType2 descendants with Identity-H
 * encoding, so that two-byte codes are glyph numbers. FontSet::For makes each face once, keyed by
 * family, style, weight and slant, and reserves its font object number at once so pages can name
 * it before it is written. While drawing, Use marks glyphs and SetText records their text.
 * FontSet::WriteAll, after the last page, writes each face: a subset file, a ToUnicode map, a
 * descriptor, the descendant and the Type0 object at the reserved number.
 */
#include "pdf/EmbeddedFont.h"

#include "pdf/FontTables.h"
#include "pdf/PdfNumbers.h"
#include "pdf/PdfOutput.h"
#include "pdf/TrueTypeSubset.h"

#include <cstdio>

namespace pdf {

namespace {

// The face's PostScript name from its 'name' table, with only the letters a
// PDF name takes without escapes.
std::string PostScriptName(const QByteArray& name, const QRawFont& raw) {
    QString found;
    // 'name' table header: record count at offset 2, string storage offset at 4; records of 12
    // bytes start at 6.
    const int count = U16(name, 2), strings = U16(name, 4);
    // Stops at the first record that yields a non-empty name.
    for (int i = 0; i < count && found.isEmpty(); ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const quint16 platform = U16(name, record), id = U16(name, record + 6);
        const quint16 length = U16(name, record + 8), offset = U16(name, record + 10);
        const qsizetype at = strings + offset;
        // Only name ID 6 is read, and a string running past the table's end is skipped.
        if (id != 6 || at + length > name.size()) continue;
        if (platform == 3 || platform == 0) {
            // Platforms 3 and 0 hold UTF-16 big-endian text, two bytes per unit; an odd trailing
            // byte is dropped by the c + 1 test.
            for (qsizetype c = 0; c + 1 < length; c += 2) found += QChar(U16(name, at + c));
        } else if (platform == 1) {
            // Platform 1 strings are taken byte for byte as Latin-1.
            found = QString::fromLatin1(name.constData() + at, length);
        }
    }
    // Fallback "Family-Style"; spaces are then removed by the filter, so "Body Text-Bold Italic"
    // becomes "BodyText-BoldItalic".
    if (found.isEmpty()) found = raw.familyName() + '-' + raw.styleName();
    std::string safe;
    for (QChar c : found)
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == '-' || c == '_')) safe += char(c.unicode());
    return safe.empty() ? std::string("Font") : safe;
}

// Six capital letters that differ with the glyphs the file holds.
std::string SubsetTag(const std::set<quint32>& glyphs, int object) {
    // Seeded with the object number, so two faces with the same glyphs still get different tags;
    // glyphs are folded in ascending order, as the set gives them.
    quint64 hash = 1469598103934665603ull ^ quint64(object);
    for (quint32 g : glyphs) hash = (hash ^ g) * 1099511628211ull;
    std::string tag;
    // The hash's lowest six base-26 digits, lowest first, each as a capital letter.
    for (int i = 0; i < 6; ++i, hash /= 26) tag += char('A' + hash % 26);
    return tag;
}

void AppendHex4(std::string& out, quint32 value) {
    char digits[8];
    // Only the low 16 bits, as four capital hex digits; the buffer holds four digits and the
    // terminating null.
    std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFF);
    out += digits;
}

std::string ToUnicodeMap(const std::set<quint32>& glyphs, const QHash<quint32, QString>& text) {
    // Declares a two-byte code space, matching the Identity-H codes the fonts use.
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, QString>> entries;
    // Glyphs with no recorded text, or empty text, get no entry, so a reader extracts nothing for
    // them.
    for (quint32 g : glyphs)
        if (const auto found = text.constFind(g); found != text.cend() && !found->isEmpty())
            entries.emplace_back(g, *found);
    // Blocks of at most 100 entries, the limit for one bfchar block; 230 entries become blocks of
    // 100, 100 and 30.
    for (size_t from = 0; from < entries.size(); from += 100) {
        const size_t to = std::min(entries.size(), from + 100);
        AppendInteger(map, qint64(to - from));
        map += " beginbfchar\n";
        for (size_t i = from; i < to; ++i) {
            map += '<';
            AppendHex4(map, entries[i].first);
            map += "> <";
            // Each UTF-16 unit as four hex digits, so a surrogate pair appears as eight digits.
            for (QChar c : entries[i].second) AppendHex4(map, c.unicode());
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

// Raw fonts agreeing on all four values share one embedded font.
QString FaceKey(const QRawFont& raw) {
    return raw.familyName() + '\n' + raw.styleName() + '\n' + QString::number(raw.weight()) + '\n' +
           QString::number(int(raw.style()));
}

} // namespace

std::unique_ptr<EmbeddedFont> EmbeddedFont::Of(const QRawFont& raw, int index) {
    const quint16 unitsPerEm = UnitsPerEm(raw);
    std::vector<quint16> advances = AdvanceUnits(raw);
    // Null when units per em is zero, no advances could be read, or the 'glyf' or 'loca' table is
    // missing.
    if (unitsPerEm == 0 || advances.empty() || raw.fontTable("glyf").isEmpty() || raw.fontTable("loca").isEmpty())
        return nullptr;
    const size_t glyphs = advances.size();
    std::unique_ptr<EmbeddedFont> font(new EmbeddedFont);
    font->m_raw = raw;
    // FontSet passes its face count plus one, so resources are F1, F2 and so on; a face that
    // cannot be embedded still uses up a number.
    font->m_resource = "F" + std::to_string(index);
    // With 2048 units per em the factor is 0.48828, and an advance of 1229 units becomes about
    // 600.
    font->m_toThousandths = 1000.0 / unitsPerEm;
    font->m_advances = std::move(advances);
    // Both flag vectors have one entry per glyph, which is the bound Width, Use and SetText check.
    font->m_used.resize(glyphs, false);
    font->m_read.resize(glyphs, false);
    return font;
}

double EmbeddedFont::Width(quint32 glyph) const {
    return glyph < m_advances.size() ? m_advances[glyph] * m_toThousandths : 0;
}

bool EmbeddedFont::Use(quint32 glyph) {
    if (glyph >= m_used.size()) return false; // not a glyph of the face
    m_used[glyph] = true;
    return m_read[glyph];
}

void EmbeddedFont::SetText(quint32 glyph, const QString& text) {
    if (glyph >= m_read.size()) return;
    // A later call for the same glyph replaces its text.
    m_read[glyph] = true;
    m_text.insert(glyph, text);
}

void EmbeddedFont::Write(Output& out) const {
    std::set<quint32> used;
    for (quint32 g = 0; g < m_used.size(); ++g)
        if (m_used[g]) used.insert(g);
    const QByteArray head = m_raw.fontTable("head"), hhea = m_raw.fontTable("hhea");
    const QByteArray post = m_raw.fontTable("post"), os2 = m_raw.fontTable("OS/2");
    const QByteArray file = SubsetTrueType([this](const char tag[4]) { return m_raw.fontTable(tag); }, used);
    // Subset tag, '+', then the PostScript name, the form PDF uses for subset fonts.
    const std::string name = SubsetTag(used, m_object) + '+' + PostScriptName(m_raw.fontTable("name"), m_raw);
    const auto scaled = [&](double units) { return units * m_toThousandths; };

    // All four numbers are reserved first so the dictionaries can refer to each other; the Type0
    // object's number was reserved by FontSet::For.
    const int descendant = out.Reserve(), descriptor = out.Reserve(), program = out.Reserve(),
              toUnicode = out.Reserve();
    // Length1 is the uncompressed length of the font file.
    std::string entries = " /Length1 ";
    AppendInteger(entries, file.size());
    out.WriteStream(program, entries, std::string_view(file.constData(), size_t(file.size())), Packing::Small);
    out.WriteStream(toUnicode, "", ToUnicodeMap(used, m_text), Packing::Small);

    const double ascent = scaled(S16(hhea, 4)), descent = scaled(S16(hhea, 6));
    // sCapHeight sits at offset 88 only in OS/2 version 2 and later; otherwise the ascent stands
    // in.
    const double capHeight = U16(os2, 0) >= 2 && os2.size() >= 90 ? scaled(S16(os2, 88)) : ascent;
    // 'post' italicAngle is 16.16 fixed point: 0xFFF40000 gives -12.
    const double italicAngle = qint32(U32(post, 4)) / 65536.0;
    std::string d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
    // Flag 4 is Symbolic, 64 adds Italic when the face is slanted.
    AppendInteger(d, italicAngle != 0 ? 4 | 64 : 4);
    d += " /FontBBox [";
    // 'head' xMin, yMin, xMax, yMax at offsets 36 to 42, in thousandths.
    for (int at : {36, 38, 40, 42}) {
        AppendNumber(d, scaled(S16(head, at)), 0);
        d += ' ';
    }
    d += "] /ItalicAngle ";
    AppendNumber(d, italicAngle, 2);
    d += " /Ascent ";
    AppendNumber(d, ascent, 0);
    d += " /Descent ";
    AppendNumber(d, descent, 0);
    d += " /CapHeight ";
    AppendNumber(d, capHeight, 0);
    d += " /StemV 80 /FontFile2 ";
    AppendInteger(d, program);
    d += " 0 R >>";
    out.WriteObject(descriptor, d);

    std::string cid = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                      " /FontDescriptor ";
    AppendInteger(cid, descriptor);
    // DW 0 gives any glyph missing from the W array zero width.
    cid += " 0 R /CIDToGIDMap /Identity /DW 0 /W [";
    // W groups runs of consecutive glyph numbers: glyphs 3, 4, 5 and 9 give "3 [w3 w4 w5 ] 9 [w9
    // ]".
    for (auto g = used.begin(); g != used.end();) {
        AppendInteger(cid, *g);
        cid += " [";
        quint32 next = *g;
        do {
            AppendNumber(cid, Width(*g), 3);
            cid += ' ';
            next = *g + 1;
            ++g;
        } while (g != used.end() && *g == next);
        cid += "] ";
    }
    cid += "] >>";
    out.WriteObject(descendant, cid);

    std::string font = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                       " /Encoding /Identity-H /DescendantFonts [";
    AppendInteger(font, descendant);
    font += " 0 R] /ToUnicode ";
    AppendInteger(font, toUnicode);
    font += " 0 R >>";
    // Written at the number reserved in For, which the page resources already name.
    out.WriteObject(m_object, font);
}

EmbeddedFont* FontSet::For(const QRawFont& raw) {
    const QString key = FaceKey(raw);
    // Linear search by face key; a face that could not be embedded is stored with a null font, so
    // later lookups return null without trying again.
    for (const Face& face : m_faces)
        if (face.key == key) return face.font.get();
    Face face{key, EmbeddedFont::Of(raw, int(m_faces.size()) + 1)};
    // Only embeddable faces take an object number.
    if (face.font) face.font->m_object = m_out.Reserve();
    m_faces.push_back(std::move(face));
    return m_faces.back().font.get();
}

std::string FontSet::ResourceEntries() const {
    std::string entries;
    for (const Face& face : m_faces) {
        // Faces with no font are left out of the resources.
        if (!face.font) continue;
        entries += '/' + face.font->ResourceName() + ' ';
        AppendInteger(entries, face.font->ObjectNumber());
        entries += " 0 R ";
    }
    return entries;
}

void FontSet::WriteAll() const {
    for (const Face& face : m_faces)
        if (face.font) face.font->Write(m_out);
}

} // namespace pdf
