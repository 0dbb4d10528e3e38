// Drake's fixed-record and text tables: the calculated-returns database, the
// client export list and both filing-address files, read by the loaders from
// a drive mapped to the scratch folder. The first byte picks the tax year.
#include "FuzzInput.h"
#include "drake/ClientSources.h"
#include "platform/DriveMap.h"
#include "platform/SettingsStore.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const int years[] = {2005, 2007, 2012, 2015, 2018, 2024};
    const int year = years[data[0] % 6];
    const QString folder = QString("DRAKE%1").arg(year % 100, 2, 10, QChar('0'));
    for (const char* sub : {"/DBF", "/Export", "/HELP"}) QDir().mkpath(ScratchFolder() + "/" + folder + sub);
    ++data;
    --size;
    for (const char* name :
         {"/DBF/CSM_DB", "/DBF/CSM.DBF", "/Export/CLIENT.TXT", "/HELP/FDADDR.UDT", "/HELP/STADDR.UDT"})
        WriteInput(folder + name, data, size);
    WriteInput("CLIENT.TXT", data, size);

    platform::MemorySettingsStore store;
    platform::DriveMap drives(store);
    drives.SetDrive('C', ScratchFolder());
    const drake::DrakeAccess access{drake::DrakeLocations("C:\\DRAKE#\\PF", "C:\\DRAKE#\\FT", year), &drives};
    drake::DrakeClientList list;
    (void)drake::LoadCalculatedReturns(access, drake::kAnyAge, list, {});
    (void)drake::LoadExportList(access, list, {});
    (void)drake::LoadFilingAddresses(access, "TX", list, {});
    (void)drake::LoadFilingAddresses(access, "", list, {});
    return 0;
}
