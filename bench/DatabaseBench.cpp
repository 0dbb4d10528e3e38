// Loading the whole address database when a database screen opens, and one
// pass of the list filter, which runs on every filter change.
#include "LargeDatabase.h"
#include "ProcessUsage.h"
#include "app/DataFiles.h"
#include "database/Database.h"
#include "database/RecordFilter.h"

#include <benchmark/benchmark.h>

static void BM_LoadAllRecords(benchmark::State& state) {
    DataFiles files;
    files.SetFolder(bench::DatabaseFolder());
    bench::NoRetry reactions;
    AddressStore store(files, reactions);
    for (auto _ : state) {
        // The same store reloads the whole file on each iteration; DoNotOptimize on the table's
        // data keeps the load from being discarded as unused.
        store.LoadAllRecords();
        benchmark::DoNotOptimize(store.LoadedRecords().data());
    }
    const auto& records = store.LoadedRecords();
    // Reports one less than the number of elements in the loaded table.
    state.counters["records"] = double(records.size() - 1);
    // Uses capacity rather than size, so slots reserved but not filled count too; the result is in
    // units of 1,048,576 bytes.
    state.counters["table_MB"] = double(records.capacity() * sizeof(AddressRecord)) / (1 << 20);
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LoadAllRecords)->Unit(benchmark::kMillisecond);

static void BM_FilterPass(benchmark::State& state) {
    DataFiles files;
    files.SetFolder(bench::DatabaseFolder());
    bench::NoRetry reactions;
    AddressStore store(files, reactions);
    // Loaded once before timing, so each iteration times only FilterRecords over the same table;
    // shown keeps the last pass's count.
    store.LoadAllRecords();
    RecordFilter filter{true, "AC", true, "main st"};
    size_t shown = 0;
    for (auto _ : state) {
        shown = FilterRecords(store.LoadedRecords(), filter).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_FilterPass)->Unit(benchmark::kMillisecond);
