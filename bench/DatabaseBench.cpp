// Loading the whole address database when a database screen opens, and one
// pass of the list filter, which runs on every filter change.
#include "app/DataFiles.h"
#include "database/Database.h"
#include "database/RecordFilter.h"
#include "PeakMemory.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 100000;

// A database folder holding a 100,000-record Envelope.dat (32 MB).
QString DatabaseFolder() {
    static QTemporaryDir dir;
    static const bool written = [] {
        QFile f(dir.path() + "/Envelope.dat");
        f.open(QIODevice::WriteOnly);
        const char* cats[] = {"*", "A", "BC", "", "D"};
        for (int i = 0; i < kRecords; ++i) {
            const QString name = QString("Client %1").arg(i);
            const AddressRecord r =
                i % 50 == 7
                    ? AddressRecord::Deleted()
                    : AddressRecord::FromFields(name,
                                                name + QString("\r\n%1 Main St\r\nAnytown, ST 12345").arg(i),
                                                "12345", "", cats[i % 5]);
            f.write(r.bytes.data(), AddressRecord::kSize);
        }
        return true;
    }();
    (void)written;
    return dir.path();
}

// A benchmark has nobody to ask: a failed step is not retried.
class NoRetry : public AddressStoreReactions {
public:
    bool RetryFileStep(int, const QString&) override { return false; }
    void DatabaseTooLarge(const QString&, qint64) override {}
    void LocksRefused(const QString&) override {}
};

} // namespace

static void BM_LoadAllRecords(benchmark::State& state) {
    DataFiles files;
    files.SetFolder(DatabaseFolder());
    NoRetry reactions;
    AddressStore store(files, reactions);
    for (auto _ : state) {
        store.LoadAllRecords();
        benchmark::DoNotOptimize(store.LoadedRecords().data());
    }
    const auto& records = store.LoadedRecords();
    state.counters["records"] = double(records.size() - 1);
    state.counters["table_MB"] = double(records.capacity() * sizeof(AddressRecord)) / (1 << 20);
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_LoadAllRecords)->Unit(benchmark::kMillisecond);

static void BM_FilterPass(benchmark::State& state) {
    DataFiles files;
    files.SetFolder(DatabaseFolder());
    NoRetry reactions;
    AddressStore store(files, reactions);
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
