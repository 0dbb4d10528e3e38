/*
 * Writes a PDF through Output, page by page. The page tree and the single shared resources
 * dictionary get their object numbers in the constructor, so every page dictionary can name them
 * before they exist. Each page's content stream and dictionary are written at EndPage; pictures
 * are written once each when first asked for. Finish writes the fonts, the resources, the page
 * tree, the catalog and the information dictionary, in that order, and closes the file through
 * Output.
 */
#include "pdf/PdfDocument.h"

#include "pdf/PdfNumbers.h"

namespace pdf {

namespace {

// A text string of the document information, as UTF-16 with its mark.
std::string TextString(const QString& text) {
    // FE FF byte order mark, then each UTF-16 unit high byte first; the bytes then go out as an
    // escaped literal string.
    std::string bytes = "\xFE\xFF";
    for (QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    std::string out;
    AppendLiteral(out, bytes);
    return out;
}

} // namespace

Document::Document(QIODevice& device, QSize pagePoints, double pixelsPerInch, const QString& creator)
    : m_out(device), m_pagePoints(pagePoints), m_pixelsPerInch(pixelsPerInch), m_creator(creator),
      m_pageTree(m_out.Reserve()), m_resources(m_out.Reserve()), m_fonts(m_out) {}

std::string& Document::BeginPage() {
    // Drops the previous page's operators; callers append to the returned string.
    m_content.clear();
    // Device pixels from the top-left corner, as the drawing gives them.
    const double scale = 72 / m_pixelsPerInch;
    AppendNumber(m_content, scale, 6);
    m_content += " 0 0 ";
    AppendNumber(m_content, -scale, 6);
    m_content += " 0 ";
    AppendInteger(m_content, m_pagePoints.height());
    m_content += " cm\n";
    return m_content;
}

void Document::EndPage() {
    const int page = m_out.Reserve(), content = m_out.Reserve();
    // The content stream is written before the page dictionary that refers to it; the page's
    // number is kept for the page tree.
    m_out.WriteStream(content, "", m_content, Packing::Fast);
    std::string dictionary = "<< /Type /Page /Parent ";
    AppendInteger(dictionary, m_pageTree);
    dictionary += " 0 R /MediaBox [0 0 ";
    AppendInteger(dictionary, m_pagePoints.width());
    dictionary += ' ';
    AppendInteger(dictionary, m_pagePoints.height());
    dictionary += "] /Resources ";
    AppendInteger(dictionary, m_resources);
    dictionary += " 0 R /Contents ";
    AppendInteger(dictionary, content);
    dictionary += " 0 R >>";
    m_out.WriteObject(page, dictionary);
    m_pages.push_back(page);
}

const std::string& Document::Picture(const QImage& picture, bool smooth) {
    // Keyed by the image's cache key, so the same image drawn again reuses its object.
    if (const auto found = m_pictures.constFind(picture.cacheKey()); found != m_pictures.cend())
        return found->name;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width(), height = argb.height();
    std::string rgb, alpha;
    rgb.reserve(size_t(width) * size_t(height) * 3);
    alpha.reserve(size_t(width) * size_t(height));
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            rgb += char(qRed(row[x]));
            rgb += char(qGreen(row[x]));
            rgb += char(qBlue(row[x]));
            alpha += char(qAlpha(row[x]));
            // Opaque only when every pixel's alpha is 255; then no mask is written.
            opaque = opaque && qAlpha(row[x]) == 255;
        }
    }
    std::string size = " /Width ";
    AppendInteger(size, width);
    size += " /Height ";
    AppendInteger(size, height);
    size += " /BitsPerComponent 8";
    if (smooth) size += " /Interpolate true";
    std::string entries = " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceRGB";
    // Alpha goes out as a separate grey image named by the colour image's SMask entry.
    if (!opaque) {
        const int mask = m_out.Reserve();
        m_out.WriteStream(mask, " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceGray", alpha,
                         Packing::Small);
        entries += " /SMask ";
        AppendInteger(entries, mask);
        entries += " 0 R";
    }
    const int object = m_out.Reserve();
    m_out.WriteStream(object, entries, rgb, Packing::Small);
    // Names follow the count of pictures: Im1, Im2 and so on.
    Image image{"Im" + std::to_string(m_pictures.size() + 1), object};
    return m_pictures.insert(picture.cacheKey(), image)->name;
}

bool Document::Finish() {
    // Fonts are written only now, when every page has marked the glyphs it drew.
    m_fonts.WriteAll();
    std::string resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << ";
    resources += m_fonts.ResourceEntries();
    resources += ">> /XObject << ";
    for (const Image& image : m_pictures) {
        resources += '/' + image.name + ' ';
        AppendInteger(resources, image.object);
        resources += " 0 R ";
    }
    resources += ">> >>";
    m_out.WriteObject(m_resources, resources);

    // The page list goes out in parts: it is the one object that grows with
    // the document.
    m_out.BeginObject(m_pageTree);
    std::string part = "<< /Type /Pages /Count ";
    AppendInteger(part, qint64(m_pages.size()));
    part += " /Kids [";
    for (int page : m_pages) {
        AppendInteger(part, page);
        part += " 0 R ";
        // The page list is handed on in pieces of a little over 4096 bytes, so it is never held
        // whole.
        if (part.size() > 4096) {
            m_out.Put(part);
            part.clear();
        }
    }
    part += "] >>";
    m_out.Put(part);
    m_out.EndObject();

    const int catalog = m_out.Reserve(), info = m_out.Reserve();
    std::string root = "<< /Type /Catalog /Pages ";
    AppendInteger(root, m_pageTree);
    root += " 0 R >>";
    m_out.WriteObject(catalog, root);
    const std::string creator = TextString(m_creator);
    m_out.WriteObject(info, "<< /Creator " + creator + " /Producer " + creator + " >>");
    // Returns Output's result, which takes the catalog and information objects for the trailer.
    return m_out.Finish(catalog, info);
}

} // namespace pdf
