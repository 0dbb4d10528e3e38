// Envelope.dat as another workstation or a damaged share may leave it:
// loading, the list filter, reading each record's fields and compaction.
#include "FuzzInput.h"
#include "app/DataFiles.h"
#include "database/Database.h"
#include "database/RecordFilter.h"

namespace {

class GiveUp : public AddressStoreReactions {
public:
    bool RetryFileStep(int, const QString&, const QString&) override { return false; }
    void DatabaseTooLarge(const QString&, qint64) override {}
    void LocksRefused(const QString&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteInput("Envelope.dat", data, size);
    DataFiles files;
    files.SetFolder(ScratchFolder());
    GiveUp reactions;
    AddressStore store(files, reactions);
    if (!store.LoadAllRecords()) return 0;
    for (const AddressRecord& r : store.LoadedRecords()) {
        (void)r.DisplayName();
        (void)r.FullAddress();
        (void)r.Categories();
        (void)r.IsDeleted();
    }
    (void)FilterRecords(store.LoadedRecords(), RecordFilter{true, "AB", true, "main"});
    store.CompactDatabase([] { return false; });
    store.LoadAllRecords();
    return 0;
}
