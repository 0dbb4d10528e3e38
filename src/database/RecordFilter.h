#pragma once
// Which entries of the loaded table the database list shows: the category
// filter and the Full Address search, run over the table's bytes without
// converting each record.
#include "address/AddressRecord.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

struct RecordFilter {
    bool categoryOn = false;
    QString categoryText;
    bool searchOn = false;
    QString searchText;
};

// Each Windows-1252 byte's capital, where the capital is a byte too: the
// case-insensitive comparison of single-byte text.
const std::array<unsigned char, 256>& AnsiFoldTable();

// Whether the filter lets an entry through, deleted or not.
bool PassesFilter(const AddressRecord& record, const RecordFilter& filter);

// Record numbers (1..N) of the live entries that pass the filter, in table order.
std::vector<int> FilterRecords(const std::vector<AddressRecord>& table, const RecordFilter& filter);

// Case-insensitive search of a field's single-byte text.
class FieldSearch {
public:
    explicit FieldSearch(const QString& text);
    bool FoundIn(const AddressRecord& record, RecordField field) const;

private:
    QByteArray m_folded;
    bool m_impossible = false; // the text holds a character no record can hold
};
