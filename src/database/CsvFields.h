#pragma once
// The fields of one comma-separated record and the templates that build an
// address entry's fields from them, as the CSV import reads them.
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace csv {

// Field 0 is always empty; the record's fields are 1 to n. A doubled quote
// inside quotes is one quote; every other double quote disappears; a comma
// inside quotes belongs to the field; spaces are kept.
QStringList SplitCsvLine(const QString& record);

// The number of fields SplitCsvLine finds in a raw line, without making them
// (field 0 not counted).
qsizetype CsvFieldCount(QByteArrayView line);

// Replaces each field code "<n>" (n in plain decimal, as it reads back) by
// field n of `fields`, or by nothing when there is no such field. Any other
// "<" is copied as it is.
QString FillTemplate(const QString& fieldTemplate, const QStringList& fields);

} // namespace csv
