#pragma once
// Loads BMP, GIF, ICO, JPEG and PNG through Qt's readers; EMF and WMF
// metafiles are converted to SVG by Debian's libemf2svg and libwmf and drawn
// by QtSvg. A file that is not a picture gives a null image.
#include "platform/Pictures.h"

namespace platform {

class MetafilePictureReader : public PictureReader {
public:
    using PictureReader::LoadPicture;
    QImage LoadPicture(const QString& path, QSize bound, QSize* nativeSize = nullptr) const override;
};

} // namespace platform
