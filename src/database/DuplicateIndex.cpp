/*
 * Builds a hash from each live record's match key to the lowest record number that holds it, so an
 * imported entry's duplicate is found with one lookup instead of a scan. The constructor passes
 * records 1.. through Add in order. Find and Add both get keys from Key, which trims spaces from
 * one field, takes the whole record, or joins name and address.
 */
#include "database/DuplicateIndex.h"

DuplicateIndex::DuplicateIndex(MatchField field, const std::vector<AddressRecord>& records) : m_field(field) {
    m_lowest.reserve(qsizetype(records.size()));
    // Records are added in ascending order, so the first Add of a key stores the lowest number.
    for (size_t n = 1; n < records.size(); ++n) Add(int(n), records[n]);
}

namespace {

QByteArray TrimmedField(const AddressRecord& entry, RecordField field) {
    const char* from = entry.bytes.data() + AddressRecord::Offset(field);
    const char* to = from + AddressRecord::Width(field);
    // Spaces only, as the stored padding is spaces; line breaks and tabs count.
    while (from < to && *from == ' ') ++from;
    while (to > from && to[-1] == ' ') --to;
    return QByteArray(from, to - from);
}

} // namespace

QByteArray DuplicateIndex::Key(const AddressRecord& entry) const {
    switch (m_field) {
    // The whole record's bytes, untrimmed, so entries that differ only in padding are different
    // keys.
    case MatchField::AllFields: return QByteArray(entry.bytes.data(), AddressRecord::kSize);
    case MatchField::NameAndAddress: {
        // The name's length keeps "AB"+"C" apart from "A"+"BC".
        const QByteArray name = TrimmedField(entry, RecordField::DisplayName);
        // Example: name "AB" with address "C" gives "2:ABC", while "A" with "BC" gives "1:ABC".
        return QByteArray::number(name.size()) + ':' + name + TrimmedField(entry, RecordField::FullAddress);
    }
    // The single-field values are cast to RecordField by number, so both enums must list these
    // fields in the same order.
    default: return TrimmedField(entry, RecordField(int(m_field)));
    }
}

// No record 0 is ever indexed, so 0 means no duplicate.
int DuplicateIndex::Find(const AddressRecord& entry) const { return m_lowest.value(Key(entry), 0); }

void DuplicateIndex::Add(int n, const AddressRecord& entry) {
    if (entry.IsDeleted()) return;
    const QByteArray key = Key(entry);
    // An existing key is left alone, so a later, higher number never replaces the lowest one.
    if (!m_lowest.contains(key)) m_lowest.insert(key, n);
}
