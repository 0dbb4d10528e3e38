#pragma once
// The logo as drawn: the picture file faded towards a background by the
// transparency, kept until the file or the transparency changes.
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

// The prepared logo: the loaded file after the blend over white.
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
