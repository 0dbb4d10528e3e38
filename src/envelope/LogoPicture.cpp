/*
 * Prepares the logo picture. A 256 × 256 blend table mixes each colour channel with a background
 * by a transparency percentage, applied either against another image or, more cheaply, against one
 * colour. PictureFile and LogoCache each keep their last result and the key it was made for, and
 * reload through the PictureReader only when that key changes. PictureFile also watches the file's
 * modification time and size.
 */
#include "envelope/LogoPicture.h"

#include "platform/Pictures.h"

#include <QFileInfo>
#include <QPainter>

// i is weighted by a = 100 − t and j by t, and the integer division truncates: t = 25, i = 200, j
// = 0 gives 150. The table is 64 KiB and is returned by value.
BlendTable MakeBlendTable(int t) {
    const int a = 100 - t;
    BlendTable table{};
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) table[size_t(i)][size_t(j)] = (unsigned char)((a * i + t * j) / 100);
    return table;
}

namespace {

// The picture as 24-bit colour: transparent parts take the background's colour.
QImage Opaque(const QImage& image, const QImage& background) {
    // Without alpha only the pixel format changes. With alpha the picture is painted over the
    // background, so transparent pixels show the background.
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage flat = background.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

QImage BlendTransparency(const QImage& source, const QImage& background, int transparency) {
    const BlendTable table = MakeBlendTable(transparency);
    // The background is stretched to the source's size so that both scan lines cover the same
    // pixels.
    const QImage back = background.scaled(source.size()).convertToFormat(QImage::Format_RGB32);
    const QImage src = Opaque(source, back);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(back.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            d[x] = qRgb(table[size_t(qRed(s[x]))][size_t(qRed(b[x]))],
                        table[size_t(qGreen(s[x]))][size_t(qGreen(b[x]))],
                        table[size_t(qBlue(s[x]))][size_t(qBlue(b[x]))]);
    }
    return out;
}

QImage FadeTowards(QImage picture, QColor background, int transparency) {
    if (picture.hasAlphaChannel()) {
        // Flattening over the colour first gives transparent pixels the background colour before
        // the fade is applied.
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(background);
        QPainter(&flat).drawImage(0, 0, picture);
        picture = std::move(flat);
    } else if (picture.format() != QImage::Format_RGB32) {
        picture.convertTo(QImage::Format_RGB32);
    }
    // With one background colour each channel needs one column of the table.
    const BlendTable table = MakeBlendTable(transparency);
    // For a fixed background value j, each channel needs only table[i][j]. Three 256-entry lookups
    // replace indexing into the full table for every pixel.
    std::array<unsigned char, 256> red, green, blue;
    for (size_t i = 0; i < 256; ++i) {
        red[i] = table[i][size_t(background.red())];
        green[i] = table[i][size_t(background.green())];
        blue[i] = table[i][size_t(background.blue())];
    }
    for (int y = 0; y < picture.height(); ++y) {
        auto* p = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            p[x] = qRgb(red[size_t(qRed(p[x]))], green[size_t(qGreen(p[x]))], blue[size_t(qBlue(p[x]))]);
    }
    return picture;
}

const QImage& PictureFile::Get(const QString& path) {
    const QFileInfo info(path);
    // A missing file gives a null time and a size of -1, so a file that appears or disappears
    // triggers a reload.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 bytes = info.exists() ? info.size() : -1;
    // m_loads == 0 forces the first call to load even when the path is empty and the file is
    // missing, because the initial members would otherwise match those values.
    if (m_loads == 0 || path != m_path || modified != m_modified || bytes != m_bytes) {
        m_path = path;
        m_modified = modified;
        m_bytes = bytes;
        ++m_loads;
        m_image = m_reader.LoadPicture(path, m_bound, &m_native);
    }
    return m_image;
}

const QImage* LogoCache::Get(const QString& file, int transparency, bool forceRebuild) {
    // Out-of-range transparency is treated as 0, so it compares equal to an explicit 0 and causes
    // no rebuild.
    if (transparency < 0 || transparency > 99) transparency = 0;
    if (forceRebuild || !m_made || file != m_file || transparency != m_transparency) {
        m_file = file;
        m_transparency = transparency;
        m_made = true;
        ++m_builds;
        m_image = {};
        m_image = m_reader.LoadPicture(file, QSize(kLogoPixels, kLogoPixels));
        // A null image is stored as it is, so a failed load is remembered: Get keeps returning
        // null until the file or transparency changes or a rebuild is forced.
        if (!m_image.isNull() && transparency != 0)
            m_image = FadeTowards(std::move(m_image), Qt::white, transparency);
    }
    return m_image.isNull() ? nullptr : &m_image;
}
