// The Drake client screen with 40,000 entries: rebuilding the visible list
// (at most 150 ms) and applying a search filter (at most 30 ms).
#include "app/MainSettings.h"
#include "drake/VisibleClients.h"
#include "drake/screens/frmDrake.h"
#include "platform/DriveMap.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFile>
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

void BM_DrakeSearchFilter(benchmark::State& state) {
    const drake::DrakeClientList list = FortyThousand();
    const drake::ClientFilter filter{true, "smith", false};
    for (auto _ : state) benchmark::DoNotOptimize(drake::VisibleEntries(list, filter));
}
BENCHMARK(BM_DrakeSearchFilter)->Unit(benchmark::kMillisecond);

void BM_RebuildDrakeList(benchmark::State& state) {
    QTemporaryDir drive;
    QDir().mkpath(drive.path() + "/DRAKE24/Export");
    QFile file(drive.path() + "/DRAKE24/Export/CLIENT.TXT");
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < kEntries; ++i)
        file.write(QString("CLIENT%1,NAME%2,,,,,,,,%1 MAIN ST,SPRINGFIELD,IL,62701\r\n")
                       .arg(i)
                       .arg((i * 7919) % kEntries)
                       .toLatin1());
    file.close();
    platform::MemorySettingsStore store;
    platform::DriveMap drives(store);
    drives.SetDrive('C', drive.path());
    platform::Services services;
    services.drives = &drives;
    MainSettings settings;
    settings.DrakePFDir = "C:\\DRAKE#\\PF";
    settings.DrakeYear = "2024";
    frmDrake screen({services, settings, 2024, nullptr, nullptr, nullptr, {}, {}}, 1);
    screen.resize(1000, 700);
    screen.show();
    QAction* ignoreTest = screen.findChild<QAction*>("mnuIgnoreTest");
    for (auto _ : state) ignoreTest->trigger(); // each switch rebuilds the list
}
BENCHMARK(BM_RebuildDrakeList)->Unit(benchmark::kMillisecond);

} // namespace
