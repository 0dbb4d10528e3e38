#include "database/CsvFields.h"

#include <cmath>
#include <limits>

namespace csv {

namespace {

// The field number of a code's text when it reads back unchanged as a
// number: "3", "-1" or "1.5" are numbers, "03", " 3", "3.0" or "x" are not.
// A fraction is rounded half to even; false when the text is no code.
bool FieldNumber(QStringView text, qint64& number) {
    qsizetype i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative) ++i;
    const qsizetype digitsFrom = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
    const qsizetype digits = i - digitsFrom;
    if (digits == 0 || (digits > 1 && text[digitsFrom] == u'0')) return false;
    if (negative && digits == 1 && text[digitsFrom] == u'0' && i == text.size()) return false; // "-0"
    qsizetype fractionDigits = 0;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype from = ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
        fractionDigits = i - from;
        if (fractionDigits == 0 || text[i - 1] == u'0') return false;
    }
    if (i != text.size()) return false;
    if (digits > 15) { // beyond any record's fields
        number = negative ? -1 : std::numeric_limits<qint32>::max();
        return true;
    }
    const double value = text.toDouble();
    number = qint64(std::nearbyint(value)); // the default rounding: half to even
    return true;
}

} // namespace

QStringList SplitCsvLine(const QString& record) {
    QStringList fields{QString()};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record[i];
        if (c == u'"') {
            // Inside quotes a doubled quote stands for one; any other quote
            // opens or closes a quoted stretch and is itself dropped.
            if (quoted && i + 1 < record.size() && record[i + 1] == u'"') {
                field += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

QString FillTemplate(const QString& fieldTemplate, const QStringList& fields) {
    QString out;
    out.reserve(fieldTemplate.size() * 4);
    qsizetype i = 0;
    while (i < fieldTemplate.size()) {
        const QChar c = fieldTemplate[i];
        if (c == u'<') {
            const qsizetype close = fieldTemplate.indexOf(u'>', i + 1);
            qint64 number = 0;
            if (close > i && FieldNumber(QStringView(fieldTemplate).sliced(i + 1, close - i - 1), number)) {
                if (number >= 0 && number < fields.size()) out += fields[qsizetype(number)];
                i = close + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace csv
