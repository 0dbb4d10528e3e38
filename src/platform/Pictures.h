#pragma once
// Loads picture files into images: BMP, GIF, ICO, JPEG and PNG through Qt's
// readers; EMF and WMF metafiles converted to SVG by Debian's libemf2svg and
// libwmf and drawn by QtSvg. A file that is not a picture gives a null image.
#include <QImage>
#include <QString>
#include <QStringList>

namespace platform {

QImage LoadPicture(const QString& path);
// The picture no larger than bound (proportions kept, never enlarged). A JPEG
// is decoded straight to the smaller size, so a photo-sized file never sits
// in memory whole. nativeSize, when given, receives the picture's own size.
QImage LoadPicture(const QString& path, QSize bound, QSize* nativeSize = nullptr);

// The open-file filters for pictures: all picture kinds first, under the
// given name ("Image Files", "Graphic Files"), then each kind, then all files.
QStringList PictureFileFilters(const QString& allKindsName);

// Metafiles are drawn so that their longer side has this many pixels.
inline constexpr int kMetafilePixels = 1200;

} // namespace platform
