#pragma once
// The logo as drawn: the picture file faded towards a background by the
// transparency, kept until the file or the transparency changes.
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <array>

namespace platform {
class PictureReader;
}

// The blend table: entry [i][j] = (a*i + t*j) / 100 with a = 100 - t.
using BlendTable = std::array<std::array<unsigned char, 256>, 256>;
BlendTable MakeBlendTable(int transparency);

// Each channel of each pixel of the source blended with the background's
// (both the same size); transparency 0 to 99.
QImage BlendTransparency(const QImage& source, const QImage& background, int transparency);
// The same blend over a background of one colour, done in the picture itself.
QImage FadeTowards(QImage picture, QColor background, int transparency);

// The longer side of the prepared logo is at most this many pixels: 300 per
// inch, as printers reproduce pictures, along the 12-inch side of a 9 x 12
// envelope. A larger picture is scaled down once, when it is loaded.
inline constexpr int kLogoPixels = 3600;

// A picture file held in memory no larger than a bound, with its own pixel
// size; loaded again only when the path changes or the file on disk does.
class PictureFile {
public:
    PictureFile(const platform::PictureReader& reader, QSize bound) : m_reader(reader), m_bound(bound) {}
    // The picture, or a null image when the file does not load.
    const QImage& Get(const QString& path);
    QSize NativeSize() const { return m_native; }
    int Loads() const { return m_loads; }

private:
    const platform::PictureReader& m_reader;
    QSize m_bound;
    QString m_path;
    QDateTime m_modified;
    qint64 m_bytes = -1;
    QImage m_image;
    QSize m_native;
    int m_loads = 0;
};

// The prepared logo: the loaded file, at most kLogoPixels long, after the
// blend over white.
class LogoCache {
public:
    explicit LogoCache(const platform::PictureReader& reader) : m_reader(reader) {}

    // The prepared logo, or null when there is none (no file, or a file that
    // does not load). Rebuilt only when the file or transparency changed, or
    // when forced; a failed load is remembered too.
    const QImage* Get(const QString& file, int transparency, bool forceRebuild = false);
    int Builds() const { return m_builds; }

private:
    const platform::PictureReader& m_reader;
    QString m_file;
    int m_transparency = -1;
    bool m_made = false;
    QImage m_image;
    int m_builds = 0;
};
