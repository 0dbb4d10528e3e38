// The Drake client screen with 40,000 entries: rebuilding the visible list
// (at most 150 ms), the search filter alone (at most 30 ms), and the screen's
// list refilled after a search text is entered.
#include "app/MainSettings.h"
#include "drake/VisibleClients.h"
#include "drake/screens/frmDrake.h"
#include "platform/DriveMap.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 40000;

drake::DrakeClientList FortyThousand() {
    drake::DrakeClientList list;
    for (int i = 0; i < kEntries; ++i) {
        const QString name = QString("CLIENT%1 %2").arg(i).arg(i % 7 ? "JONES" : "SMITH");
        list.Append(drake::DrakeClient::Make(
            QString("%1, Client%2").arg(i % 7 ? "Jones" : "Smith").arg((i * 7919) % kEntries),
            name + "\r\n" + QString::number(i) + " MAIN ST\r\nSPRINGFIELD IL 62701", "62701", i % 50 == 0, name));
    }
    return list;
}

void BM_DrakeSearchFilterFunction(benchmark::State& state) {
    const drake::DrakeClientList list = FortyThousand();
    const drake::ClientFilter filter{true, "smith", false};
    for (auto _ : state) benchmark::DoNotOptimize(drake::VisibleEntries(list, filter));
}
BENCHMARK(BM_DrakeSearchFilterFunction)->Unit(benchmark::kMillisecond);

// A drive holding Drake's client export of kEntries clients; client i lives
// at "i MAIN ST".
struct ExportDrive {
    ExportDrive() {
        QDir().mkpath(drive.path() + "/DRAKE24/Export");
        QFile file(drive.path() + "/DRAKE24/Export/CLIENT.TXT");
        file.open(QIODevice::WriteOnly);
        for (int i = 0; i < kEntries; ++i)
            file.write(QString("CLIENT%1,NAME%2,,,,,,,,%1 MAIN ST,SPRINGFIELD,IL,62701\r\n")
                           .arg(i)
                           .arg((i * 7919) % kEntries)
                           .toLatin1());
        file.close();
        drives.SetDrive('C', drive.path());
        services.drives = &drives;
        settings.DrakePFDir = "C:\\DRAKE#\\PF";
        settings.DrakeYear = "2024";
    }
    QTemporaryDir drive;
    platform::MemorySettingsStore store;
    platform::DriveMap drives{store};
    platform::Services services;
    MainSettings settings;
};

void BM_RebuildDrakeList(benchmark::State& state) {
    ExportDrive world;
    frmDrake screen({world.services, world.settings, 2024, nullptr, nullptr, nullptr, {}, {}}, 1);
    screen.resize(1000, 700);
    screen.show();
    QAction* ignoreTest = screen.findChild<QAction*>("mnuIgnoreTest");
    for (auto _ : state) ignoreTest->trigger(); // each switch rebuilds the list
}
BENCHMARK(BM_RebuildDrakeList)->Unit(benchmark::kMillisecond);

// A search text entered (Enter in the search box): the filter and the
// screen's list refilled with what passes, as the user waits for it.
void BM_DrakeSearchRefillsTheList(benchmark::State& state) {
    ExportDrive world;
    frmDrake screen({world.services, world.settings, 2024, nullptr, nullptr, nullptr, {}, {}}, 1);
    screen.resize(1000, 700);
    screen.show();
    QCoreApplication::processEvents();
    auto* search = screen.findChild<QLineEdit*>("txtSearch");
    auto* list = screen.findChild<QListWidget*>("lstNames");
    screen.findChild<QCheckBox*>("chkSearch")->setChecked(true);
    // Clients 1, 11, 21 ... live at "1 MAIN ST", "11 MAIN ST" ...: one in ten;
    // "22 MAIN ST" only those whose number ends in 22: one in a hundred.
    const struct {
        const char* text;
        int rows;
    } searches[] = {{"1 MAIN ST", kEntries / 10}, {"22 MAIN ST", kEntries / 100}};
    int i = 0;
    for (auto _ : state) {
        const auto& wanted = searches[i++ % 2];
        search->setText(wanted.text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(search, &enter);
        if (list->count() != wanted.rows) {
            state.SkipWithError(QString("the list shows %1 entries for \"%2\", not %3")
                                    .arg(list->count())
                                    .arg(wanted.text)
                                    .arg(wanted.rows)
                                    .toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_DrakeSearchRefillsTheList)->Unit(benchmark::kMillisecond);

} // namespace
