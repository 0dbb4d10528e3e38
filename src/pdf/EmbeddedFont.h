#pragma once
// One TrueType face of a document, embedded as a CID-keyed font whose codes
// are the face's glyph numbers: whatever glyphs the shaping gives can be
// written, and a reader gets each glyph's text back from the ToUnicode map.
#include <QHash>
#include <QRawFont>
#include <QString>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pdf {

class Output;

class EmbeddedFont {
public:
    // Null when the face has no TrueType outlines to embed; `index` names
    // its resource. The document's set gives it its object number.
    static std::unique_ptr<EmbeddedFont> Of(const QRawFont& raw, int index);

    int ObjectNumber() const { return m_object; }
    const std::string& ResourceName() const { return m_resource; } // "F1"
    // A glyph's advance in thousandths of the font size.
    double Width(quint32 glyph) const;
    // Marks a glyph as drawn; false for a glyph whose text is not known yet.
    bool Use(quint32 glyph);
    void SetText(quint32 glyph, const QString& text);

    // The font, its descendant, descriptor, file and ToUnicode map; the
    // file holds the glyphs drawn.
    void Write(Output& out) const;

private:
    friend class FontSet;
    EmbeddedFont() = default;

    QRawFont m_raw; // keeps the tables readable until the end
    int m_object = 0;
    std::string m_resource;
    double m_toThousandths = 1;
    std::vector<quint16> m_advances; // font units, by glyph
    std::vector<bool> m_used, m_read; // by glyph: drawn, its text known
    QHash<quint32, QString> m_text;
};

// The faces of one document, each made once.
class FontSet {
public:
    explicit FontSet(Output& out) : m_out(out) {}
    // The face a raw font belongs to; null when it cannot be embedded.
    EmbeddedFont* For(const QRawFont& raw);
    // The /Font dictionary's entries for the resources.
    std::string ResourceEntries() const;
    void WriteAll() const;

private:
    struct Face {
        QString key;
        std::unique_ptr<EmbeddedFont> font; // null: not embeddable
    };
    Output& m_out;
    std::vector<Face> m_faces;
};

} // namespace pdf
