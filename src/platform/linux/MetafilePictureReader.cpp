/*
 * Loads a picture file and shrinks it to fit a bound. The first 88 bytes decide the path.
 * Metafiles go through the converter process and are drawn from the SVG it returns, with a small
 * most-recently-used cache keyed by path and file identity. Other formats are decoded by
 * QImageReader, which scales while reading when the native size is known. The native size is
 * reported through the optional pointer.
 */
#include "platform/linux/MetafilePictureReader.h"

#include "platform/MetafileHeader.h"

#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace platform {
namespace {

QImage RenderSvg(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QSizeF size = renderer.viewBoxF().size();
    if (size.isEmpty()) size = renderer.defaultSize();
    if (size.isEmpty()) return {};
    // Grows or shrinks the size to fit a kMetafilePixels square, keeping the aspect: a 400×200
    // view box becomes kMetafilePixels wide and half that high.
    size.scale(kMetafilePixels, kMetafilePixels, Qt::KeepAspectRatio);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

QImage MetafilePictureReader::DrawMetafile(const QString& path, const FileIdentity& identity,
                                           QFile& file) const {
    const auto same = [&](const Drawn& d) { return d.path == path && d.identity == identity; };
    // On a hit the entry moves to the front, which keeps the most recently used entry first. A
    // null image is kept too, so a file that failed is not converted again.
    if (const auto kept = std::find_if(m_drawn.begin(), m_drawn.end(), same); kept != m_drawn.end()) {
        Drawn found = *kept;
        m_drawn.erase(kept);
        m_drawn.push_front(found);
        return found.image;
    }
    ++m_conversions;
    const std::optional<QByteArray> svg = m_converter.ToSvg(file.readAll());
    const QImage image = svg ? RenderSvg(*svg) : QImage();
    // Drops an older entry for the same path whose identity changed, so each path appears at most
    // once.
    std::erase_if(m_drawn, [&](const Drawn& d) { return d.path == path; });
    m_drawn.push_front({path, identity, image});
    if (m_drawn.size() > kKeptMetafiles) m_drawn.pop_back();
    return image;
}

QImage MetafilePictureReader::LoadPicture(const QString& path, QSize bound, QSize* nativeSize) const {
    // Cleared first so every early return leaves the native size invalid.
    if (nativeSize) *nativeSize = QSize();
    QFile file;
    const std::optional<FileIdentity> identity = OpenRegularFile(path, kMaxPictureBytes, file);
    if (!identity) return {};
    const auto fits = [&](QSize size) {
        return !bound.isValid() || (size.width() <= bound.width() && size.height() <= bound.height());
    };
    QImage image;
    QSize native;
    const QByteArray head = file.peek(88);
    if (MetafileKindOf(head.constData(), size_t(head.size())) != MetafileKind::None) {
        image = DrawMetafile(path, *identity, file);
        native = image.size();
    } else {
        QImageReader reader(&file);
        reader.setDecideFormatFromContent(true);
        native = reader.size();
        if (native.isValid() && !fits(native))
            reader.setScaledSize(native.scaled(bound, Qt::KeepAspectRatio));
        image = reader.read();
        if (!native.isValid()) native = image.size();
    }
    if (image.isNull()) return {};
    if (!fits(image.size())) image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (nativeSize) *nativeSize = native;
    return image;
}

} // namespace platform
