#include "platform/NumberText.h"

#include <QStringList>

#include <climits>
#include <cmath>

namespace platform {

std::optional<double> LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const auto digitAt = [&](qsizetype at) {
        // Only ASCII digits count; isDigit alone would also accept digits of other scripts.
        return at < t.size() && t[at].isDigit() && t[at].unicode() < 128;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    qsizetype digits = 0;
    while (digitAt(i)) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (digitAt(i)) ++i, ++digits;
    }
    // With no digits, as in "abc", "-" or ".", the result is 0.
    if (digits == 0) return 0.0;
    qsizetype end = i;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        // An exponent counts only with a digit after it: "2e3x" gives 2000, but "1e" gives 1.
        if (digitAt(j)) {
            while (digitAt(j)) ++j;
            end = j;
        }
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    // A value too large for a double, such as "1e999", gives nothing.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5 gives
// 2, 3.5 gives 4.
double RoundHalfEven(double value) { return std::nearbyint(value); }

std::optional<int> LeadingInteger(const QString& text) {
    const auto number = LeadingNumber(text);
    if (!number) return std::nullopt;
    const double rounded = RoundHalfEven(*number);
    // The range is checked on the double before the cast: "2147483647.6" rounds to 2147483648 and
    // gives nothing.
    if (rounded < double(INT_MIN) || rounded > double(INT_MAX)) return std::nullopt;
    return int(rounded);
}

// Rounded to single precision first, then printed with seven significant digits, so 0.1 comes out
// as "0.1".
QString RealToText(double value) { return QString::number(double(float(value)), 'g', 7); }

} // namespace platform
