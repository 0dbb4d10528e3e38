#pragma once
// The text of a PDF job's pages: fonts looked up, lines shaped and turned
// into the operators that draw them in the document's embedded faces.
#include "app/FontSpec.h"
#include "pdf/EmbeddedFont.h"
#include "printing/DirectShaper.h"
#include "printing/ResolutionDevice.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// What the pages of one document share: each font looked up once, and each
// line laid out and written out once for as long as it comes back page after
// page (the return address, the tagline). A line the page before did not
// draw is dropped, so no more than two pages' lines are kept.
class PdfPageText {
public:
    PdfPageText(pdf::FontSet& fonts, int dotsPerInch) : m_fonts(fonts), m_device(dotsPerInch) {}
    void NextPage();
    // A line was drawn in a face that could not be embedded (as outlines),
    // or in a face without the bold or italic style asked for (Qt's writer
    // makes that style up): Qt's writer should draw such a job.
    bool NeedsQtsWriter() const { return m_needsQt; }

private:
    friend class PdfPageSurface;
    // A line's operators from its start on the baseline: the text's between
    // BT and ET after the line's text matrix, the outlines' after moving the
    // origin there.
    struct Line {
        std::string text, outlines;
    };
    struct Font {
        FontSpec wanted;
        double scale = 1;
        QFont font;
        QFontMetricsF metrics{QFont()};
        double lineSpacing = 0, ascent = 0;
        QRawFont face;                          // the font's own face
        std::unique_ptr<DirectShaper> shaper;   // set when it places glyphs as Qt's layout does
        QHash<QString, Line> thisPage, lastPage;
    };
    // The glyphs of one face in a line.
    struct Run {
        QRawFont face;
        std::vector<ShapedGlyph> glyphs; // a length of -1: the characters are not known
    };
    // The font's entry, made the first time it is asked for.
    Font& FontFor(const FontSpec& wanted, double scale);
    // The face and, when it places glyphs as Qt's layout does on sample
    // lines, the direct shaper.
    void AddShaper(Font& font);
    const Line& LineOf(Font& font, const QString& line);
    Line LayOut(const Font& font, const QString& line);
    // The line as Qt's text layout sets it; with `readText`, the glyphs of
    // the line's faces whose characters are not known yet are given them.
    std::vector<Run> QtRuns(const Font& font, const QString& line, bool readText);
    pdf::EmbeddedFont* FaceOf(const QRawFont& raw);

    pdf::FontSet& m_fonts;
    ResolutionDevice m_device;
    std::deque<Font> m_fontList; // stays put as fonts are added
    std::vector<std::pair<QRawFont, pdf::EmbeddedFont*>> m_faces;
    bool m_needsQt = false;
};
