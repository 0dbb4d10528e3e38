// A large logo (a 6000 x 4000 photo-sized JPEG): preparing it for the
// envelope after the file or the transparency changed, loading it into Logo
// Setup, and one keystroke in Logo Setup's transparency box. peak_rss_MB is
// the whole process's: run one benchmark at a time (--benchmark_filter) to
// read it for that benchmark.
#include "envelope/LogoPicture.h"
#include "platform/linux/MetafilePictureReader.h"
#include "ProcessUsage.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

// Written by a child process, so that making the picture does not count in
// this process's peak memory.
QString LargeJpeg() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.path() + "/logo.jpg";
        if (const pid_t child = fork(); child == 0) {
            QImage logo(6000, 4000, QImage::Format_RGB32);
            for (int y = 0; y < logo.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(logo.scanLine(y));
                for (int x = 0; x < logo.width(); ++x)
                    line[x] = qRgb(x % 256, y % 256, (x / 7 + y / 5) % 256);
            }
            _exit(logo.save(file, "JPG", 90) ? 0 : 1);
        } else {
            waitpid(child, nullptr, 0);
        }
        return file;
    }();
    return path;
}

} // namespace

// The main window after Logo Setup closed with a new file or transparency.
static void BM_LargeLogoPrepared(benchmark::State& state) {
    const QString file = LargeJpeg();
    const platform::MetafilePictureReader reader{platform::MetafileConverter(TOLVANE_METAFILE_CONVERTER)};
    LogoCache cache(reader);
    QSize size;
    for (auto _ : state) size = cache.Get(file, 40, true)->size();
    state.counters["logo_px"] = double(size.width());
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LargeLogoPrepared)->Unit(benchmark::kMillisecond);

// Logo Setup after a file was chosen: the picture loaded at the size of the
// 2.5-inch preview (240 pixels at 96 dpi).
static void BM_LargeLogoChosenInLogoSetup(benchmark::State& state) {
    const QString file = LargeJpeg();
    const platform::MetafilePictureReader reader{platform::MetafileConverter(TOLVANE_METAFILE_CONVERTER)};
    for (auto _ : state) {
        PictureFile picture(reader, QSize(240, 240));
        benchmark::DoNotOptimize(picture.Get(file).size());
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LargeLogoChosenInLogoSetup)->Unit(benchmark::kMillisecond);

// One keystroke in the transparency box: the preview faded anew from the
// picture loaded when the file was chosen.
static void BM_LargeLogoTransparencyKeystroke(benchmark::State& state) {
    const QString file = LargeJpeg();
    const platform::MetafilePictureReader reader{platform::MetafileConverter(TOLVANE_METAFILE_CONVERTER)};
    PictureFile picture(reader, QSize(240, 240));
    picture.Get(file);
    int t = 1;
    for (auto _ : state) {
        const QImage shown =
            picture.Get(file).scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(FadeTowards(shown, Qt::white, t).size());
        t = t % 99 + 1;
    }
    state.counters["loads"] = double(picture.Loads());
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LargeLogoTransparencyKeystroke)->Unit(benchmark::kMicrosecond);
