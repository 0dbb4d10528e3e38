#pragma once
// The client's address in a print file: the fields of the bill (invoice)
// block, or the address cell of the RTF engagement letter or statement.
#include <QByteArray>
#include <QString>

namespace drake {

enum class BillLine { Keep, Skip, End };

// Whether a bill field is an address line, is passed over, or ends the
// address; keptAny tells whether a line has been kept already.
BillLine IsBillAddressLine(const QString& text, bool keptAny);

// The texts start right after the bill marker. Each gives the address lines
// joined by CR LF, or empty when the text does not hold them whole.
QString ReadBillAddress(const QByteArray& text, int year);
QString ReadLetterAddress(const QByteArray& text, int year);
QString ReadStatementAddress(const QByteArray& text, int year);

// True when the text holds the pattern somewhere; '#' in it stands for one digit.
bool ContainsDigitPattern(const QString& text, const char* pattern);

} // namespace drake
