#pragma once
// Picture files: the reader that turns a file into an image, and the
// open-file filters that offer the kinds it reads.
#include "platform/PictureLimits.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace platform {

class PictureReader {
public:
    virtual ~PictureReader() = default;
    // The picture no larger than bound (proportions kept, never enlarged; an
    // invalid bound is no limit). A JPEG is decoded straight to the smaller
    // size, so a photo-sized file never sits in memory whole. nativeSize, when
    // given, receives the picture's own size. A null image when the file is
    // not a picture the reader can read, not a regular file, or larger than
    // kMaxPictureBytes.
    virtual QImage LoadPicture(const QString& path, QSize bound, QSize* nativeSize = nullptr) const = 0;
    QImage LoadPicture(const QString& path) const { return LoadPicture(path, QSize()); }
};

// The open-file filters for pictures: all picture kinds first, under the
// given name ("Image Files", "Graphic Files"), then each kind, then all files.
QStringList PictureFileFilters(const QString& allKindsName);

// Metafiles are drawn so that their longer side has this many pixels.
inline constexpr int kMetafilePixels = 1200;

} // namespace platform
