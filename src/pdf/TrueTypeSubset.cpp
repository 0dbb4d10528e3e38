/*
 * Builds a TrueType file that keeps the original glyph numbers but empties every glyph not needed.
 * The requested set is closed over glyph 0 and the components of composite glyphs. 'glyf' and
 * 'loca' are then rebuilt with long offsets, and the other tables are copied, with 'head' changed
 * for the new offset format. A table directory goes in front, and the file checksum is stored in
 * 'head'.
 */
#include "pdf/TrueTypeSubset.h"

#include "pdf/FontTables.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace pdf {

namespace {

void Put16(QByteArray& out, quint16 value) {
    const char bytes[2] = {char(value >> 8), char(value)};
    out.append(bytes, 2);
}
void Put32(QByteArray& out, quint32 value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

quint32 Checksum(const QByteArray& table) {
    quint32 sum = 0;
    QByteArray padded = table;
    // Pads a copy with zeros to a multiple of four, so a 6-byte table is summed as two words, the
    // second ending in two zero bytes.
    padded.append((4 - padded.size() % 4) % 4, '\0');
    for (qsizetype at = 0; at < padded.size(); at += 4) sum += U32(padded, at);
    return sum;
}

// Where each glyph starts in 'glyf', and where the last one ends; an offset
// past the table's end is taken as its end, so such a glyph is empty.
std::vector<quint32> GlyphOffsets(const QByteArray& loca, bool longOffsets, quint32 glyphCount, quint32 glyfSize) {
    const qsizetype entry = longOffsets ? 4 : 2;
    if (loca.size() < qsizetype(glyphCount + 1) * entry) return {};
    std::vector<quint32> offsets(glyphCount + 1);
    for (quint32 g = 0; g <= glyphCount; ++g)
        offsets[g] = std::min(glyfSize, longOffsets ? U32(loca, g * 4) : quint32(U16(loca, g * 2)) * 2);
    return offsets;
}

// The glyphs a composite glyph is made of.
void AddComponents(const QByteArray& glyf, quint32 start, quint32 end, std::vector<quint32>& out) {
    // The 10-byte glyph header comes first; a negative contour count in it marks a composite, and
    // only composites have components.
    if (end < start + 10 || qsizetype(end) > glyf.size() || qint16(U16(glyf, start)) >= 0) return;
    enum : quint16 { kWords = 0x1, kScale = 0x8, kMore = 0x20, kXYScale = 0x40, kTwoByTwo = 0x80 };
    quint32 at = start + 10;
    for (;;) {
        if (at + 4 > end) return;
        const quint16 flags = U16(glyf, at);
        out.push_back(U16(glyf, at + 2));
        // Flags and glyph index take 4 bytes, and the two arguments are words or bytes. Then comes
        // the transform: one scale, separate x and y scales, or a 2x2 matrix.
        at += 4 + ((flags & kWords) ? 4 : 2);
        at += (flags & kScale) ? 2 : (flags & kXYScale) ? 4 : (flags & kTwoByTwo) ? 8 : 0;
        if (!(flags & kMore)) return;
    }
}

} // namespace

QByteArray SubsetTrueType(const FontTables& tables, const std::set<quint32>& glyphs) {
    QByteArray head = tables("head");
    const QByteArray maxp = tables("maxp"), loca = tables("loca"), glyf = tables("glyf");
    const QByteArray hhea = tables("hhea"), hmtx = tables("hmtx");
    if (head.size() < 54 || maxp.size() < 6 || glyf.isEmpty() || loca.isEmpty() || hhea.size() < 36 ||
        hmtx.isEmpty())
        return {};
    const quint32 glyphCount = U16(maxp, 4);
    // Offset 50 of 'head' is indexToLocFormat, nonzero when 'loca' entries are long.
    const std::vector<quint32> offsets = GlyphOffsets(loca, U16(head, 50) != 0, glyphCount, quint32(glyf.size()));
    if (offsets.empty()) return {};

    // The glyphs kept: those asked for, glyph 0, and their components.
    std::vector<bool> kept(glyphCount, false);
    std::vector<quint32> pending(glyphs.begin(), glyphs.end());
    pending.push_back(0);
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        // Numbers past the glyph count, whether requested or from a component, are dropped. The
        // kept check stops a glyph reached twice, or a composite that refers back to itself, from
        // being walked again.
        if (g >= glyphCount || kept[g]) continue;
        kept[g] = true;
        if (offsets[g] <= offsets[g + 1]) AddComponents(glyf, offsets[g], offsets[g + 1], pending);
    }

    QByteArray newGlyf, newLoca;
    for (quint32 g = 0; g < glyphCount; ++g) {
        Put32(newLoca, quint32(newGlyf.size()));
        // A dropped or empty glyph gets two equal 'loca' entries and so no outline: with a 10-byte
        // glyph 0 kept and glyph 1 dropped, the entries read 0, 12, 12.
        if (kept[g] && offsets[g] < offsets[g + 1]) {
            newGlyf.append(glyf.constData() + offsets[g], offsets[g + 1] - offsets[g]);
            newGlyf.append((4 - newGlyf.size() % 4) % 4, '\0');
        }
    }
    Put32(newLoca, quint32(newGlyf.size()));
    head[8] = head[9] = head[10] = head[11] = 0; // checkSumAdjustment, made again below
    head[50] = 0;
    head[51] = 1; // long offsets

    struct Table {
        const char* tag;
        QByteArray data;
    };
    // The tags are in ascending order, as the table directory requires; tables the font lacks,
    // such as 'cvt ' in an unhinted font, are then removed.
    std::vector<Table> out = {{"cvt ", tables("cvt ")}, {"fpgm", tables("fpgm")}, {"glyf", newGlyf},
                              {"head", head},           {"hhea", hhea},           {"hmtx", hmtx},
                              {"loca", newLoca},        {"maxp", maxp},           {"prep", tables("prep")}};
    std::erase_if(out, [](const Table& t) { return t.data.isEmpty(); });

    const quint16 count = quint16(out.size());
    quint16 power = 1, log2 = 0;
    // power is the largest power of two not above the count: 9 tables give 8, so the search range
    // is 128, the entry selector 3 and the range shift 16.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    Put32(file, 0x00010000);
    Put16(file, count);
    Put16(file, quint16(power * 16));
    Put16(file, log2);
    Put16(file, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16 * count;
    qsizetype headAt = 0;
    for (const Table& t : out) {
        file.append(t.tag, 4);
        Put32(file, Checksum(t.data));
        Put32(file, offset);
        Put32(file, quint32(t.data.size()));
        if (qstrncmp(t.tag, "head", 4) == 0) headAt = offset;
        offset += quint32((t.data.size() + 3) / 4 * 4);
    }
    for (const Table& t : out) {
        file.append(t.data);
        file.append((4 - t.data.size() % 4) % 4, '\0');
    }
    // Computed over the whole file while the field in 'head' is zero, then stored at offset 8 of
    // 'head', so the sum of the finished file comes to the fixed constant.
    const quint32 adjustment = 0xB1B0AFBA - Checksum(file);
    qToBigEndian(adjustment, reinterpret_cast<uchar*>(file.data()) + headAt + 8);
    return file;
}

} // namespace pdf
