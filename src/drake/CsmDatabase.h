#pragma once
// The calculated-returns database of tax years 2010 to 2015: 1022-byte records.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace drake {

inline constexpr int kCsmRecordSize = 1022;

// Only the third and fourth bytes carry the date; an impossible one (day 0,
// month 13) gives an invalid date.
QDate DecodeDrakeDate(const char* fourBytes);

struct CsmEntry {
    bool accepted = false; // false: the record is skipped
    QString displayName;
    QString fullAddress;
    QString zip;
    QString tin;
};

// One record read as a list entry, for the age limit and case option.
CsmEntry ReadCsmRecord(const char* record, const QDate& today, int ageLimitDays, int drakeCase);

} // namespace drake
