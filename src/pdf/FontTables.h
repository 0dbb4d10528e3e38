#pragma once
// Reading a face's own tables: big-endian numbers, the advances, the style
// the face really has.
#include <QByteArray>
#include <QRawFont>

#include <vector>

namespace pdf {

// 0 past the table's end.
quint16 U16(const QByteArray& table, qsizetype at);
qint16 S16(const QByteArray& table, qsizetype at);
quint32 U32(const QByteArray& table, qsizetype at);

quint16 UnitsPerEm(const QRawFont& face);
// Each glyph's advance in font units ('hmtx'; the last entry stands for the
// glyphs after it); empty when the tables are missing or damaged.
std::vector<quint16> AdvanceUnits(const QRawFont& face);

// What the face's tables say it is: the font engine reports the style asked
// for, also when it makes that style up.
bool IsBold(const QRawFont& face);
bool IsItalic(const QRawFont& face);

} // namespace pdf
