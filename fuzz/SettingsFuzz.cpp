// Settings values as a hand-edited INI file may hold them: each input line
// "Section/Key=Value" goes into a store, then every section the program reads
// is read (main window with its fonts, favourites, file locations, USPS, update
// server, drive map), the envelope's part goes through the composer (which
// normalises the logo settings) and everything is written back.
#include "app/FileLocations.h"
#include "app/MainSettings.h"
#include "app/UpdateCheck.h"
#include "database/UspsSettings.h"
#include "envelope/Composer.h"
#include "envelope/Favourites.h"
#include "platform/DriveMap.h"
#include "platform/SettingsStore.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::MemorySettingsStore store;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split('\n')) {
        const qsizetype slash = line.indexOf('/'), equals = line.indexOf('=');
        if (slash <= 0 || equals <= slash) continue;
        store.WriteSetting(line.left(slash), line.mid(slash + 1, equals - slash - 1), line.mid(equals + 1));
    }
    MainSettings settings = settings::LoadMainSettings(store, {"/opt/tolvane", 24});
    Composer composer;
    composer.Restore(settings);
    composer.Remember(settings);
    Favourites favourites = LoadFavourites(store);
    SortFavourites(favourites);
    const FileLocations locations = ReadFileLocations(store, "/opt/tolvane");
    const UspsSettings usps = settings::LoadUspsSettings(store);
    (void)update::UpdateServer(store);
    // Only the map itself: resolving a path would walk the machine's folders.
    const platform::DriveMap drives(store);
    for (const QString& drive : drives.LogicalDrives()) (void)drives.DriveFolder(drive.at(0));

    platform::MemorySettingsStore out;
    settings::SaveMainSettings(out, settings);
    SaveFavourites(out, favourites);
    WriteFileLocations(out, locations);
    settings::SaveUspsSettings(out, usps);
    return 0;
}
