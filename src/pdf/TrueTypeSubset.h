#pragma once
// A TrueType font file holding only the glyphs a document uses, for
// embedding: glyph numbers stay as they are, unused glyphs are left empty.
#include <QByteArray>

#include <functional>
#include <set>

namespace pdf {

// The font's tables by tag ("head", "glyf", ...); an empty array when the
// font has none.
using FontTables = std::function<QByteArray(const char tag[4])>;

// The font file with `glyphs` (and the glyphs they are made of) and glyph 0;
// empty when the font has no TrueType outlines or its tables are damaged.
QByteArray SubsetTrueType(const FontTables& tables, const std::set<quint32>& glyphs);

} // namespace pdf
