#include "address/PostnetCode.h"

namespace {

// Full (1) and half (0) bars of each digit.
constexpr const char* kDigitBars[10] = {"11000", "00011", "00101", "00110", "01001",
                                        "01010", "01100", "10001", "10010", "10100"};

bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

} // namespace

QString ZipFromAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    const qsizetype space = trimmed.lastIndexOf(' ');
    const QString tail = trimmed.mid(space + 1, 12);
    QString digits;
    for (QChar c : tail)
        if (IsDigit(c)) digits += c;
    switch (digits.size()) {
    case 5: return digits;
    case 9:
    case 11: return digits.left(5) + '-' + digits.mid(5);
    default: return {};
    }
}

QString PostnetPattern(const QString& text) {
    const QString t = text.trimmed();
    int sum = 0;
    bool anyDigit = false;
    QString pattern = QStringLiteral("1");
    for (QChar c : t) {
        if (!IsDigit(c)) continue;
        anyDigit = true;
        const int d = c.unicode() - '0';
        sum += d;
        pattern += QLatin1String(kDigitBars[d]);
    }
    if (!anyDigit) return {};
    pattern += QLatin1String(kDigitBars[(10 - sum % 10) % 10]);
    pattern += '1';
    return pattern;
}
