#include "platform/linux/AllocatorTuning.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    platform::KeepLargeBuffersBetweenPages(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // screens as well as the model
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
