/*
 * Copies the chosen client entries into the address store with the given categories, and counts
 * them. An entry whose name and address match a stored record, or one copied earlier in the same
 * call, is counted as already there. The first failed append stops the copy, and the records
 * appended before it stay.
 */
#include "drake/CopyToDatabase.h"

#include "database/Database.h"
#include "database/DuplicateIndex.h"

namespace drake {

CopyResult CopyToAddressDatabase(AddressStore& store, const std::vector<AddressRecord>& entries,
                                 const QString& categories) {
    CopyResult result;
    // Read again: other workstations may have added the same clients.
    if (!store.LoadAllRecords()) {
        result.failed = true;
        return result;
    }
    DuplicateIndex index(MatchField::NameAndAddress, store.LoadedRecords());
    for (const AddressRecord& entry : entries) {
        const AddressRecord copy = AddressRecord::FromFields(entry.DisplayName(), entry.FullAddress(),
                                                             entry.PostnetBarcode(), QString(), categories);
        // Find returns 0 when no record matches.
        if (index.Find(copy) != 0) {
            ++result.alreadyThere;
            continue;
        }
        const int at = store.AppendRecord(copy);
        // AppendRecord returns 0 when it fails. Entries after the failure are neither copied nor
        // counted.
        if (at == 0) {
            result.failed = true;
            break;
        }
        // Adding each new record to the index catches duplicates within the entries themselves.
        index.Add(at, copy);
        ++result.copied;
    }
    return result;
}

} // namespace drake
