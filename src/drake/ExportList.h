#pragma once
// Drake's client export list CLIENT.TXT: comma-separated lines, with or
// without a header line naming the columns.
#include <QString>

namespace drake {

struct ExportEntry {
    bool accepted = false; // false: the line is skipped
    QString displayName;
    QString fullAddress;
    QString zip;
    QString tin;
};

// Column positions of the ten columns used.
struct ExportColumns {
    int tpSocial = 2, tpFirst = 0, tpLast = 1, spFirst = 4, spLast = 5, address = 9, city = 10, state = 11,
        zip = 12, careOf = 8;
    int Needed() const; // cells a line must have
};

// The positions the header names, or the fixed ones when it does not name
// all ten columns.
ExportColumns ExportColumnsFromHeader(const QString& headerLine);

ExportEntry ReadExportLine(const QString& line, const ExportColumns& columns, int drakeCase);

} // namespace drake
