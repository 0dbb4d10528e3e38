#pragma once
// Picture files: the reader that turns a file into an image, and the
// open-file filters that offer the kinds it reads.
#include <QImage>
#include <QString>
#include <QStringList>

namespace platform {

class PictureReader {
public:
    virtual ~PictureReader() = default;
    // The picture, or a null image when the file is not one it can read.
    virtual QImage LoadPicture(const QString& path) const = 0;
};

// The open-file filters for pictures: all picture kinds first, under the
// given name ("Image Files", "Graphic Files"), then each kind, then all files.
QStringList PictureFileFilters(const QString& allKindsName);

// Metafiles are drawn so that their longer side has this many pixels.
inline constexpr int kMetafilePixels = 1200;

} // namespace platform
