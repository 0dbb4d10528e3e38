#pragma once
// A PDF document of pages of one size, written page by page: a page's
// content is finished before the next begins, the fonts (holding the glyphs
// the pages drew) and the page list follow the last page. Drawing is in
// device pixels from the page's top-left corner, as on a printer page.
#include "pdf/EmbeddedFont.h"
#include "pdf/PdfOutput.h"

#include <QHash>
#include <QImage>
#include <QSize>

#include <string>
#include <vector>

namespace pdf {

class Document {
public:
    // `pagePoints`: the page's width and height in points.
    Document(QIODevice& device, QSize pagePoints, double pixelsPerInch, const QString& creator);

    // The content of the page being drawn: operators in device pixels.
    std::string& BeginPage();
    void EndPage();
    int Pages() const { return int(m_pages.size()); }

    FontSet& Fonts() { return m_fonts; }
    // The name of a picture's resource; the picture is written the first time.
    const std::string& Picture(const QImage& picture, bool smooth);

    // The fonts, the page list and the cross-references; false when any
    // write failed (the device then holds no whole document).
    bool Finish();
    bool Failed() const { return m_out.Failed(); }

private:
    Output m_out;
    QSize m_pagePoints;
    double m_pixelsPerInch;
    QString m_creator;
    int m_pageTree, m_resources;
    std::vector<int> m_pages;
    std::string m_content;
    FontSet m_fonts;
    struct Image {
        std::string name;
        int object;
    };
    QHash<qint64, Image> m_pictures;
};

} // namespace pdf
