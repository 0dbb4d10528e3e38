#pragma once
// Shapes a line with HarfBuzz on the face's own tables, placing the glyphs
// as Qt's text layout places them for that face and size (the same shaping
// engine, the same advances), at a fraction of the text layout's cost per
// line. Qt's layout stays the reference: the owner checks a face on sample
// lines before it uses this for it.
#include <QHash>
#include <QRawFont>
#include <QString>

#include <vector>

struct hb_buffer_t;
struct hb_font_t;

struct ShapedGlyph {
    quint32 glyph = 0;
    double x = 0, y = 0; // device pixels from the line's start on the baseline, y down
    int from = 0, length = 0; // the characters (UTF-16 units) it stands for; 0 for a glyph after the first of a character
};

class DirectShaper {
public:
    // `face` at the size the text is set in; `pointSize` the font's size.
    DirectShaper(const QRawFont& face, double pointSize);
    ~DirectShaper();
    DirectShaper(const DirectShaper&) = delete;
    DirectShaper& operator=(const DirectShaper&) = delete;

    // False for a line the face cannot set alone as Qt would: a character
    // the face lacks, a control character, or a script written right to
    // left or shaped by its own rules.
    bool Shape(const QString& line, std::vector<ShapedGlyph>& glyphs);

private:
    friend struct DirectShaperTables;
    QRawFont m_face;
    QHash<quint32, QByteArray> m_tables; // kept while HarfBuzz reads them
    std::vector<quint16> m_advanceUnits;
    qint64 m_scale16 = 0; // the size's scale, font units to 16.16 pixels, as FreeType keeps it
    hb_font_t* m_parent = nullptr;
    hb_font_t* m_font = nullptr;
    hb_buffer_t* m_buffer = nullptr;
};
