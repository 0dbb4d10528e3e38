// The address database screen on a 100,000-entry Envelope.dat: opening it to
// a filled list, refilling the list after a filter change, and exporting
// every entry to a CSV file.
#include "LargeDatabase.h"
#include "ProcessUsage.h"
#include "app/DataFiles.h"
#include "app/MainSettings.h"
#include "database/Categories.h"
#include "database/CsvExport.h"
#include "database/screens/frmDatabase.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Any message would be answered at once (none is expected).
class AnswerOk : public platform::MessageBoxes {
public:
    platform::MsgAnswer Show(const platform::Message&) override { return platform::MsgAnswer::Ok; }
};

struct ScreenWorld {
    ScreenWorld() {
        files.SetFolder(bench::DatabaseFolder());
        services.messages = &messages;
        settings.NoCategoryReminder = true;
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

// What the list must show. LargeDatabase deletes every 50th record (i % 50
// == 7) and gives record i the categories {"*", "A", "BC", "", "D"}[i % 5];
// the deleted ones all fall in the "BC" class. Counts include the blank-lines
// entry.
constexpr int kLiveEntries = bench::kRecords - bench::kRecords / 50;
constexpr int kPerClass = bench::kRecords / 5;
constexpr int kAllRows = kLiveEntries + 1;
// "*" always shows, beside the letters asked for.
constexpr int kRowsForA = 2 * kPerClass + 1;
constexpr int kRowsForBC = kPerClass + (kPerClass - bench::kRecords / 50) + 1;
constexpr int kRowsForAD = 3 * kPerClass + 1;

} // namespace

// From creating the screen to its first activation done: the file loaded and
// the list filled.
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
        if (rows != kAllRows) {
            state.SkipWithError(("the list shows " + std::to_string(rows) + " rows, not " +
                                 std::to_string(kAllRows)).c_str());
            break;
        }
        screen.hide();
        state.ResumeTiming();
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
    if (screen.listModel().rowCount() != kAllRows) state.SkipWithError("the screen did not open on every entry");
    screen.findChild<QCheckBox*>("chkFilter")->setChecked(true);
    auto* filter = screen.findChild<QLineEdit*>("txtFilter");
    const struct {
        const char* text;
        int rows;
    } fills[] = {{"A", kRowsForA}, {"BC", kRowsForBC}, {"AD", kRowsForAD}};
    size_t i = 0;
    for (auto _ : state) {
        const auto& fill = fills[i++ % 3];
        filter->setText(fill.text);
        if (screen.listModel().rowCount() != fill.rows) {
            state.SkipWithError((std::string("filter ") + fill.text + " shows " +
                                 std::to_string(screen.listModel().rowCount()) + " rows, not " +
                                 std::to_string(fill.rows))
                                    .c_str());
            break;
        }
    }
    state.counters["rows_A"] = kRowsForA;
    state.counters["rows_BC"] = kRowsForBC;
    state.counters["rows_AD"] = kRowsForAD;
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
