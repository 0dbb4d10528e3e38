/*
 * Reads big-endian numbers from a face's OpenType tables, with any read past a table's end giving
 * 0, and derives advances, units per em and the bold and italic style from the 'head', 'hhea',
 * 'hmtx', 'maxp' and 'OS/2' tables.
 */
#include "pdf/FontTables.h"

#include <QtEndian>

#include <algorithm>

namespace pdf {

quint16 U16(const QByteArray& table, qsizetype at) {
    // A missing table comes back empty, so every read from it gives 0.
    return at >= 0 && at + 2 <= table.size()
               ? qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(table.constData()) + at)
               : 0;
}

qint16 S16(const QByteArray& table, qsizetype at) { return qint16(U16(table, at)); }

quint32 U32(const QByteArray& table, qsizetype at) {
    return at >= 0 && at + 4 <= table.size()
               ? qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(table.constData()) + at)
               : 0;
}

quint16 UnitsPerEm(const QRawFont& face) { return U16(face.fontTable("head"), 18); }

std::vector<quint16> AdvanceUnits(const QRawFont& face) {
    const QByteArray hhea = face.fontTable("hhea"), hmtx = face.fontTable("hmtx");
    // numberOfHMetrics at 'hhea' offset 34, glyph count at 'maxp' offset 4.
    const quint16 metrics = U16(hhea, 34), glyphs = U16(face.fontTable("maxp"), 4);
    if (metrics == 0 || glyphs == 0 || hmtx.size() < qsizetype(metrics) * 4) return {};
    std::vector<quint16> advances(glyphs);
    // Glyphs past the last metric reuse its advance: with 3 metrics, glyph 5 reads entry 2 at
    // offset 8.
    for (quint32 g = 0; g < glyphs; ++g) advances[g] = U16(hmtx, qsizetype(std::min<quint32>(g, metrics - 1)) * 4);
    return advances;
}

bool IsBold(const QRawFont& face) {
    const QByteArray os2 = face.fontTable("OS/2");
    // OS/2 weight class 600 or more counts as bold; without OS/2, bit 0 of 'head' macStyle
    // decides.
    return os2.size() >= 6 ? U16(os2, 4) >= 600 : (U16(face.fontTable("head"), 44) & 1) != 0;
}

bool IsItalic(const QRawFont& face) {
    const QByteArray os2 = face.fontTable("OS/2");
    const bool italic = os2.size() >= 64 && (U16(os2, 62) & (1 | 1 << 9)) != 0; // italic, oblique
    // Bit 1 of 'head' macStyle also marks italic.
    return italic || (U16(face.fontTable("head"), 44) & 2) != 0;
}

} // namespace pdf
