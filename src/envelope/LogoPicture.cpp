#include "LogoPicture.h"

#include "platform/Pictures.h"

#include <QPainter>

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
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage flat = background.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

QImage BlendTransparency(const QImage& source, const QImage& background, int transparency) {
    const BlendTable table = MakeBlendTable(transparency);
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

const QImage* LogoCache::Get(const QString& file, int transparency, bool forceRebuild) {
    if (transparency < 0 || transparency > 99) transparency = 0;
    if (forceRebuild || !m_made || file != m_file || transparency != m_transparency) {
        m_file = file;
        m_transparency = transparency;
        m_made = true;
        ++m_builds;
        m_image = m_reader.LoadPicture(file);
        if (!m_image.isNull() && transparency != 0) {
            QImage white(m_image.size(), QImage::Format_RGB32);
            white.fill(Qt::white);
            m_image = BlendTransparency(m_image, white, transparency);
        }
    }
    return m_image.isNull() ? nullptr : &m_image;
}
