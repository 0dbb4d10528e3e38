#pragma once
// Loads BMP, GIF, ICO, JPEG and PNG through Qt's readers; EMF and WMF
// metafiles are converted to SVG by the converter process and drawn by
// QtSvg. A file that is not a picture gives a null image.
#include "platform/Pictures.h"
#include "platform/linux/MetafileConverter.h"
#include "platform/linux/RegularFile.h"

#include <deque>

namespace platform {

class MetafilePictureReader : public PictureReader {
public:
    explicit MetafilePictureReader(MetafileConverter converter) : m_converter(std::move(converter)) {}
    using PictureReader::LoadPicture;
    QImage LoadPicture(const QString& path, QSize bound, QSize* nativeSize = nullptr) const override;

    // How many metafiles went to the converter process.
    int Conversions() const { return m_conversions; }

private:
    // The metafile drawn at kMetafilePixels; a converted file is kept, so the
    // process runs once per file (path, size and time of last change).
    QImage DrawMetafile(const QString& path, const FileIdentity& identity, QFile& file) const;

    struct Drawn {
        QString path;
        FileIdentity identity;
        QImage image; // null when the file did not convert
    };
    static constexpr size_t kKeptMetafiles = 8;

    MetafileConverter m_converter;
    mutable std::deque<Drawn> m_drawn; // most recently used first
    mutable int m_conversions = 0;
};

} // namespace platform
