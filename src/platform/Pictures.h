#pragma once
// Loads picture files into images: BMP, GIF, ICO, JPEG and PNG through Qt's
// readers; EMF and WMF metafiles converted to SVG by Debian's libemf2svg and
// libwmf and drawn by QtSvg. A file that is not a picture gives a null image.
#include <QImage>
#include <QString>

namespace platform {

QImage LoadPicture(const QString& path);

// Metafiles are drawn so that their longer side has this many pixels.
inline constexpr int kMetafilePixels = 1200;

} // namespace platform
