#include "MetafilePictureReader.h"

#include "RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdlib>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace platform {
namespace {

bool IsEmf(const QByteArray& data) {
    return data.size() >= 88 && qFromLittleEndian<quint32>(data.constData()) == 1 &&
           qFromLittleEndian<quint32>(data.constData() + 40) == 0x464D4520;
}

bool IsWmf(const QByteArray& data) {
    if (data.size() < 18) return false;
    if (qFromLittleEndian<quint32>(data.constData()) == 0x9AC6CDD7) return true; // placeable
    const quint16 type = qFromLittleEndian<quint16>(data.constData());
    const quint16 headerWords = qFromLittleEndian<quint16>(data.constData() + 2);
    return (type == 1 || type == 2) && headerWords == 9;
}

QByteArray EmfToSvg(QByteArray data) {
    generatorOptions options{};
    char nameSpace[] = "svg";
    options.nameSpace = nameSpace;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(data.data(), size_t(data.size()), &out, &length, &options);
    QByteArray svg = ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
    std::free(out);
    return svg;
}

QByteArray WmfToSvg(QByteArray data) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api) wmf_api_destroy(api);
        return {};
    }
    QByteArray svg;
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(data.data()), long(data.size())) == wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->bbox = bbox;
        unsigned int width = 0, height = 0;
        wmf_display_size(api, &width, &height, 72, 72);
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
        char* buffer = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api, device->out, &buffer, &length);
        if (played && buffer) svg = QByteArray(buffer, qsizetype(length));
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

QImage RenderSvg(const QByteArray& svg) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    QSizeF size = renderer.viewBoxF().size();
    if (size.isEmpty()) size = renderer.defaultSize();
    if (size.isEmpty()) return {};
    size.scale(kMetafilePixels, kMetafilePixels, Qt::KeepAspectRatio);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

QImage MetafilePictureReader::LoadPicture(const QString& path, QSize bound, QSize* nativeSize) const {
    if (nativeSize) *nativeSize = QSize();
    QFile file;
    if (!OpenRegularFile(path, kMaxPictureBytes, file)) return {};
    const auto fits = [&](QSize size) {
        return !bound.isValid() || (size.width() <= bound.width() && size.height() <= bound.height());
    };
    QImage image;
    QSize native;
    const QByteArray head = file.peek(88);
    if (IsEmf(head) || IsWmf(head)) {
        const QByteArray data = file.readAll();
        image = RenderSvg(IsEmf(data) ? EmfToSvg(data) : WmfToSvg(data));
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
