// A custom CSV import of 40,000 lines with Skip on Full Address into the
// 100,000-record database, end to end with each append opening and closing
// the shared file; and the duplicate lookups of such an import alone.
#include "LargeDatabase.h"
#include "app/DataFiles.h"
#include "database/CsvImport.h"
#include "database/Database.h"
#include "database/DuplicateIndex.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 40000;

// Every other line names an entry of the database; every tenth repeats a
// new entry of two lines before, which the import itself appended.
QByteArray ImportLines() {
    QByteArray text;
    for (int i = 0; i < kLines; ++i) {
        const int n = i % 10 == 9 ? i - 2 : i;
        const QByteArray name = n % 2 == 0 ? "Client " + QByteArray::number(n) : "New " + QByteArray::number(n);
        text += name + ",\"" + name + "\n" + QByteArray::number(n) + " Main St\nAnytown, ST 12345\",12345,,A\r\n";
    }
    return text;
}

csv::ImportOptions Options() {
    csv::ImportOptions options;
    options.templates = {"<1>", "<2>", "<3>", "<4>", "<5>"};
    options.action = csv::DuplicateAction::Skip;
    options.match = MatchField::FullAddress;
    return options;
}

} // namespace

static void BM_ImportCustomSkipFullAddress(benchmark::State& state) {
    QTemporaryDir dir;
    const QString csvPath = dir.path() + "/clients.csv";
    {
        QFile f(csvPath);
        f.open(QIODevice::WriteOnly);
        f.write(ImportLines());
    }
    const QString source = bench::DatabaseFolder() + "/Envelope.dat";
    DataFiles files;
    files.SetFolder(dir.path());
    bench::NoRetry reactions;
    AddressStore store(files, reactions);
    struct Quiet : csv::ImportReactions {
        csv::SkippedWriteChoice SkippedWriteFailed(int, const QString&) override {
            return csv::SkippedWriteChoice::Abort;
        }
    } quiet;
    csv::ImportResult result;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(store.AddressFilePath());
        QFile::copy(source, store.AddressFilePath());
        DatabaseGuard guard;
        guard.Open(store);
        state.ResumeTiming();
        csv::ImportFile file;
        csv::LoadImportFile(csvPath, file, [] { return csv::LfAnswer::Cancel; },
                            [](int, const QString&) { return false; });
        result = csv::ImportRecords(store, guard, file, Options(), quiet);
        benchmark::DoNotOptimize(result);
    }
    state.counters["added"] = result.added;
    state.counters["skipped"] = result.skipped;
}
BENCHMARK(BM_ImportCustomSkipFullAddress)->Unit(benchmark::kMillisecond)->Iterations(3);

// The index an import builds once over the loaded table.
static void BM_DuplicateIndexBuild(benchmark::State& state) {
    DataFiles files;
    files.SetFolder(bench::DatabaseFolder());
    bench::NoRetry reactions;
    AddressStore store(files, reactions);
    store.LoadAllRecords();
    for (auto _ : state) {
        DuplicateIndex index(MatchField::FullAddress, store.LoadedRecords());
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_DuplicateIndexBuild)->Unit(benchmark::kMillisecond);

// The 40,000 lookups of the import, and the index growing by each new entry.
static void BM_DuplicateLookups(benchmark::State& state) {
    DataFiles files;
    files.SetFolder(bench::DatabaseFolder());
    bench::NoRetry reactions;
    AddressStore store(files, reactions);
    store.LoadAllRecords();
    std::vector<AddressRecord> entries;
    const QString text = QString::fromLatin1(ImportLines());
    for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
        entries.push_back(csv::EntryFromRecord(line, Options().templates));
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DuplicateIndex index(MatchField::FullAddress, store.LoadedRecords());
        int next = int(store.LoadedRecords().size());
        state.ResumeTiming();
        found = 0;
        for (const AddressRecord& entry : entries) {
            if (index.Find(entry) != 0) {
                ++found;
            } else {
                index.Add(next++, entry);
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["lookups"] = double(entries.size());
    state.counters["found"] = found;
}
BENCHMARK(BM_DuplicateLookups)->Unit(benchmark::kMillisecond);
