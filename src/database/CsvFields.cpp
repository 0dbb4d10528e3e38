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

// The quote rules of a record, shared by splitting and counting: `keep` gets
// each character of a field, `split` each comma that ends one. Inside quotes
// a doubled quote stands for one; any other quote opens or closes a quoted
// stretch and is itself dropped.
template <typename Line, typename Keep, typename Split>
void ScanCsvLine(Line line, Keep keep, Split split) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = line[i];
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                keep(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            split();
        } else {
            keep(c);
        }
    }
}

} // namespace

QStringList SplitCsvLine(const QString& record) {
    QStringList fields{QString()};
    QString field;
    ScanCsvLine(
        QStringView(record), [&](QChar c) { field += c; },
        [&] {
            fields.append(field);
            field.clear();
        });
    fields.append(field);
    return fields;
}

qsizetype CsvFieldCount(QByteArrayView line) {
    qsizetype fields = 1;
    ScanCsvLine(line, [](char) {}, [&] { ++fields; });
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
