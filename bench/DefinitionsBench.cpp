// Loading the definitions list happens at start, on Refresh and after the editor.
#include "definitions/Envelopes.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_LoadDefinitions(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Envelope.def";
    EnvelopeDefinitions list;
    // range(0) is the number of definitions saved: 20 or 500, as registered below.
    for (int i = 0; i < state.range(0); ++i) {
        EnvelopeDefinition d;
        d.Name = QString("Size %1").arg(i);
        d.Printer = "HP LaserJet";
        d.EnvWidth = 9.5f;
        d.EnvHeight = 4.125f;
        list.Append(d);
    }
    list.SaveDefinitions(path);
    for (auto _ : state) {
        // A fresh list for each load, so entries from earlier iterations never add to the count.
        EnvelopeDefinitions loaded;
        loaded.LoadDefinitions(path);
        benchmark::DoNotOptimize(loaded.Count());
    }
}
BENCHMARK(BM_LoadDefinitions)->Arg(20)->Arg(500);
