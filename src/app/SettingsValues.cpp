/*
 * Converts values to and from the text kept in the settings store: booleans as True/False,
 * multi-line text with form feeds, integers, and dates as MM/dd/yyyy.
 */
#include "app/SettingsValues.h"

#include <QStringList>

#include <climits>
#include <cmath>

namespace settings {

QString BoolToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

bool TextToBool(const QString& text) {
    if (text.startsWith('T', Qt::CaseInsensitive)) return true;
    bool ok = false;
    // So "True", "t" or "-1" give true, while "False", "0" and "" give false.
    const double number = text.trimmed().toDouble(&ok);
    return ok && number != 0.0;
}

QString PackLines(const QString& text) {
    QString packed = text;
    packed.replace(QStringLiteral("\r\n"), QStringLiteral("\f"));
    return packed;
}

QString UnpackLines(const QString& text) {
    QString unpacked = text;
    unpacked.replace(QStringLiteral("\f"), QStringLiteral("\r\n"));
    return unpacked;
}

QString IntToText(int value) { return QString::number(value); }


QString DateToText(const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

std::optional<QDate> TextToDate(const QString& text) {
    const QStringList parts = text.trimmed().split('/');
    if (parts.size() != 3) return std::nullopt;
    bool okM = false, okD = false, okY = false;
    const int month = parts[0].toInt(&okM), day = parts[1].toInt(&okD);
    int year = parts[2].toInt(&okY);
    if (!okM || !okD || !okY) return std::nullopt;
    // A one- or two-digit year is windowed: 29 means 2029 and 30 means 1930.
    if (parts[2].size() <= 2) year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    // Impossible combinations, such as month 13 or day 30 in February, are refused here.
    if (!date.isValid()) return std::nullopt;
    return date;
}

} // namespace settings
