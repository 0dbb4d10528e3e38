// One preview redraw after a keystroke, with a 1000 x 1000 logo: with the
// prepared logo cached (every keystroke) and with the cache missed (first draw).
#include "envelope/EnvelopeLayout.h"
#include "envelope/LogoPicture.h"
#include "envelope/PainterSurface.h"
#include "platform/linux/MetafilePictureReader.h"
#include "support/TestDefinitions.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Writes a 1000 x 1000 PNG once per process and returns its path on every call. The static
// directory keeps the file on disk for as long as the benchmarks use it, so neither benchmark pays
// for making the image in its timed loop.
QString LogoFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage logo(1000, 1000, QImage::Format_RGB32);
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x) logo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        const QString file = dir.path() + "/logo.png";
        logo.save(file);
        return file;
    }();
    return path;
}

// Fills the target white before painting, so every iteration starts from the same image. The scale
// makes the envelope span the target: 600 pixels times 15 (1440 per inch over 96 pixels per inch)
// is 6.25 inches, and 6.25 / 9.5 is about 0.658 of a 9.5-inch envelope.
void Redraw(QImage& target, const QImage* logo) {
    const EnvelopeDefinition d = TestDefinition();
    EnvelopeStyle style;
    style.logo.on = true;
    EnvelopeContent content;
    content.returnText = "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345";
    content.mailText = "Jane Doe\r\n2 Oak Ave\r\nSpringfield, IL 62704-1234";
    content.barcodeText = "62704-1234";
    content.tagline = "Thank you for your business";
    target.fill(Qt::white);
    QPainter painter(&target);
    PainterSurface surface(painter, 96, 96, 1440);
    const double scale = target.width() * 15.0 / 1440 / 9.5;
    DrawEnvelope(surface, EnvelopeTarget::Preview, scale, PreviewPositions(d, style.logo), content, style,
                 logo);
}

} // namespace

static void BM_PreviewRedrawCachedLogo(benchmark::State& state) {
    QImage target(600, 260, QImage::Format_RGB32);
    const platform::MetafilePictureReader reader{platform::MetafileConverter(TOLVANE_METAFILE_CONVERTER)};
    LogoCache cache(reader);
    // This first Get fills the cache before the loop, so each timed redraw finds the prepared
    // logo.
    cache.Get(LogoFile(), 40);
    for (auto _ : state) Redraw(target, cache.Get(LogoFile(), 40));
}
BENCHMARK(BM_PreviewRedrawCachedLogo)->Unit(benchmark::kMillisecond);

static void BM_PreviewRedrawLogoRebuilt(benchmark::State& state) {
    QImage target(600, 260, QImage::Format_RGB32);
    const platform::MetafilePictureReader reader{platform::MetafileConverter(TOLVANE_METAFILE_CONVERTER)};
    LogoCache cache(reader);
    // Passing true to Get is the only difference from the cached benchmark, so each redraw
    // measures the first-draw case.
    for (auto _ : state) Redraw(target, cache.Get(LogoFile(), 40, true));
}
BENCHMARK(BM_PreviewRedrawLogoRebuilt)->Unit(benchmark::kMillisecond);
