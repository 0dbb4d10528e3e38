#include "SettingsValues.h"

#include <QStringList>

#include <climits>
#include <cmath>

namespace settings {

QString BoolToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

bool TextToBool(const QString& text) {
    if (text.startsWith('T', Qt::CaseInsensitive)) return true;
    bool ok = false;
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

std::optional<double> LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const auto digitAt = [&](qsizetype at) {
        return at < t.size() && t[at].isDigit() && t[at].unicode() < 128;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    qsizetype digits = 0;
    while (digitAt(i)) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (digitAt(i)) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    qsizetype end = i;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (digitAt(j)) {
            while (digitAt(j)) ++j;
            end = j;
        }
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

double RoundHalfEven(double value) { return std::nearbyint(value); }

std::optional<int> LeadingInteger(const QString& text) {
    const auto number = LeadingNumber(text);
    if (!number) return std::nullopt;
    const double rounded = RoundHalfEven(*number);
    if (rounded < double(INT_MIN) || rounded > double(INT_MAX)) return std::nullopt;
    return int(rounded);
}

QString IntToText(int value) { return QString::number(value); }

QString RealToText(double value) { return QString::number(double(float(value)), 'g', 7); }

QString DateToText(const QDate& date) { return date.toString(QStringLiteral("MM/dd/yyyy")); }

std::optional<QDate> TextToDate(const QString& text) {
    const QStringList parts = text.trimmed().split('/');
    if (parts.size() != 3) return std::nullopt;
    bool okM = false, okD = false, okY = false;
    const int month = parts[0].toInt(&okM), day = parts[1].toInt(&okD);
    int year = parts[2].toInt(&okY);
    if (!okM || !okD || !okY) return std::nullopt;
    if (parts[2].size() <= 2) year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

} // namespace settings
