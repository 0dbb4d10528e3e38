#pragma once
// Address entries written as a comma-separated file: a header line, then one
// line of five quoted fields per entry, each line ending with CR LF. The
// database screen and the Drake client screen both export through here.
#include "address/AddressRecord.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace csv {

// The two replacements for a line break inside a field.
inline const QString kLineFeed = QStringLiteral("\n"); // the import turns it back into CR LF
inline const QString kSlashN = QStringLiteral("/n");

// Leading and trailing spaces removed, quotes doubled, each CR LF replaced by
// `lineBreak`, in double quotes. A lone CR or LF stays as it is.
QByteArray QuoteCsvField(QByteArrayView ansiText, QByteArrayView lineBreak);
QString QuoteCsvField(const QString& text, const QString& lineBreak);

// "DISPLAY_NAME","FULL_ADDRESS","POSTNET_BARCODE","ENV_TAGLINE","CATEGORY" and CR LF.
QByteArray HeaderLine();
// The entry's five fields, taken byte for byte from the record, and CR LF.
QByteArray EntryLine(const AddressRecord& record, QByteArrayView lineBreak);

// The text encoding of an export file. Windows-1252 is the address file's
// own; UTF-8 with a byte-order mark is what spreadsheets recognise. The
// import reads both.
enum class Encoding { Windows1252, Utf8WithBom };

struct ExportResult {
    enum Outcome { Exported, CreateFailed, WriteFailed } outcome = Exported;
    int written = 0; // entries written (lines already written stay after a failure)
    int errorNumber = 0;
    QString description;
};

// Creates (or replaces) the file and writes the header and `count` entries.
ExportResult ExportEntries(const QString& path, const QString& lineBreak, qsizetype count,
                           const std::function<const AddressRecord&(qsizetype)>& entry,
                           Encoding encoding = Encoding::Windows1252);

} // namespace csv
