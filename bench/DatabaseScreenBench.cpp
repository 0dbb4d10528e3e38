// The address database screen on a 100,000-entry Envelope.dat: opening it to
// a filled list, refilling the list after a filter change, and exporting
// every entry to a CSV file. A list that shows fewer entries than the filter
// passes (a display limit) fails the benchmark instead of timing less work.
#include "LargeDatabase.h"
#include "PeakMemory.h"
#include "app/DataFiles.h"
#include "app/MainSettings.h"
#include "database/Categories.h"
#include "database/CsvExport.h"
#include "database/RecordFilter.h"
#include "database/screens/frmDatabase.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

// The list's rows less the blank-lines entry at the top, against the entries
// it should show: what is wrong, or nothing.
QString MissingRows(const frmDatabase& screen, int entries) {
    const int shown = screen.listModel().rowCount() - 1;
    return shown == entries ? QString() : QString("the list shows %1 of %2 entries").arg(shown).arg(entries);
}

// The display-limit message is answered at once.
class AnswerOk : public platform::MessageBoxes {
public:
    platform::MsgAnswer Show(const platform::Message&) override { return platform::MsgAnswer::Ok; }
};

struct ScreenWorld {
    ScreenWorld() {
        files.SetFolder(bench::DatabaseFolder());
        services.messages = &messages;
        settings.NoCategoryReminder = true;
        settings.RetCatFilterOn = true;
    }
    AnswerOk messages;
    platform::Services services;
    DataFiles files;
    bench::NoRetry reactions;
    AddressStore store{files, reactions};
    categories::CategoryTable categories;
    MainSettings settings;
    DatabaseScreenContext context{services, store, categories, files, settings, {}, {}};
};

} // namespace

// From creating the screen to its first activation done: the file loaded and
// the list filled.
// With no category typed every live entry shows.
static void BM_OpenDatabaseScreen(benchmark::State& state) {
    ScreenWorld world;
    int rows = 0;
    for (auto _ : state) {
        frmDatabase screen(world.context, nullptr);
        screen.WhichFilter = 1;
        screen.resize(1000, 700);
        screen.show();
        QCoreApplication::processEvents();
        rows = screen.listModel().rowCount();
        state.PauseTiming();
        const QString missing = MissingRows(screen, bench::kLiveRecords);
        screen.hide();
        state.ResumeTiming();
        if (!missing.isEmpty()) {
            state.SkipWithError(missing.toUtf8().constData());
            break;
        }
    }
    state.counters["list_rows"] = rows;
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_OpenDatabaseScreen)->Unit(benchmark::kMillisecond);

// One refill, as after typing a category in the filter box.
static void BM_RefillAfterFilterChange(benchmark::State& state) {
    ScreenWorld world;
    frmDatabase screen(world.context, nullptr);
    screen.WhichFilter = 1;
    screen.resize(1000, 700);
    screen.show();
    QCoreApplication::processEvents();
    auto* filter = screen.findChild<QLineEdit*>("txtFilter");
    const char* texts[] = {"A", "BC", "AD"};
    // What each filter passes, counted by the filter routine itself.
    int passing[3];
    for (int t = 0; t < 3; ++t)
        passing[t] = int(FilterRecords(world.store.LoadedRecords(), {true, texts[t], false, {}}).size());
    int i = 0;
    for (auto _ : state) {
        const int t = i++ % 3;
        filter->setText(texts[t]);
        state.PauseTiming();
        const QString missing = MissingRows(screen, passing[t]);
        state.ResumeTiming();
        if (!missing.isEmpty()) {
            state.SkipWithError(missing.toUtf8().constData());
            break;
        }
    }
    state.counters["list_rows"] = screen.listModel().rowCount();
}
BENCHMARK(BM_RefillAfterFilterChange)->Unit(benchmark::kMillisecond);

static void BM_ExportCsv(benchmark::State& state) {
    ScreenWorld world;
    world.store.LoadAllRecords();
    const auto& table = world.store.LoadedRecords();
    QTemporaryDir dir;
    const QString path = dir.path() + "/export.csv";
    int written = 0;
    for (auto _ : state) {
        written =
            csv::ExportEntries(path, csv::kLineFeed, qsizetype(table.size() - 1),
                               [&](qsizetype i) -> const AddressRecord& { return table[size_t(i + 1)]; })
                .written;
    }
    state.counters["entries"] = written;
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
