// The address routines and the barcode run on every keystroke of the main window.
#include "address/AddressText.h"
#include "address/PostnetCode.h"
#include "envelope/PainterSurface.h"
#include "envelope/basPostNet.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

// All capitals, with a suffix, a C/O line, a P.O. box and a ZIP+4, so one string gives the
// routines several forms an address can take.
static const QString kAddress =
    "JOHN A MCDONALD III\r\nC/O ACME CO., LLC\r\nP.O. BOX 12\r\nSPRINGFIELD, IL 62701-1234";

static void BM_ToProperCase(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(address::ToProperCase(kAddress, false));
}
BENCHMARK(BM_ToProperCase);

static void BM_ZipFromAddress(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ZipFromAddress(kAddress));
}
BENCHMARK(BM_ZipFromAddress);

static void BM_DrawPostnetPreview(benchmark::State& state) {
    QImage image(900, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterSurface surface(painter, 96, 96, 1440);
    for (auto _ : state) {
        // The current point is reset on each iteration, so every draw starts from the same place,
        // (4000, 3000).
        surface.current = QPointF(4000, 3000);
        benchmark::DoNotOptimize(DrawPostnet("62701-1234", surface, 0.4, false));
    }
}
BENCHMARK(BM_DrawPostnetPreview);
