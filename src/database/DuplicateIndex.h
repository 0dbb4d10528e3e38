#pragma once
// Finds the first loaded entry that an imported entry duplicates without
// scanning the table: each key (a field with surrounding spaces removed, or
// the whole record) maps to the lowest record number that holds it.
#include "address/AddressRecord.h"

#include <QByteArray>
#include <QHash>

#include <vector>

// The field that decides whether two entries are duplicates, in the order
// of the import dialog's list; then the pair that the copy of Drake entries
// matches on, which the dialog does not offer.
enum class MatchField {
    DisplayName,
    FullAddress,
    PostnetBarcode,
    EnvelopeTagline,
    Categories,
    AllFields,
    NameAndAddress
};

class DuplicateIndex {
public:
    // Indexes entries 1.. of `records` (entry 0 is the blank-lines entry).
    // Deleted records are left out: an empty slot is no entry to match.
    DuplicateIndex(MatchField field, const std::vector<AddressRecord>& records);

    // The lowest record number whose key equals the entry's, or 0.
    int Find(const AddressRecord& entry) const;
    // Record n now holds `entry`. Record numbers only grow as entries are
    // appended, so the lowest number of a key never changes once set; a
    // replaced record keeps its key, as it was found by that key.
    void Add(int n, const AddressRecord& entry);

private:
    QByteArray Key(const AddressRecord& entry) const;

    MatchField m_field;
    QHash<QByteArray, int> m_lowest;
};
