/*
 * Takes the ZIP code from an address's last word, builds a checked address's barcode text, decides
 * what the barcode box holds and whether it prints, and turns digits into POSTNET full and half
 * bars. The ZIP texts compared are "12345", "12345-6789" and, with a delivery point,
 * "12345-678901".
 */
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
    // With no space the index is -1, so the whole text is read; at most 12 characters are taken,
    // enough for "12345-678901", and non-digits are dropped, so "62701-1234" gives nine digits.
    const QString tail = trimmed.mid(space + 1, 12);
    QString digits;
    for (QChar c : tail)
        if (IsDigit(c)) digits += c;
    switch (digits.size()) {
    case 5: return digits;
    case 9:
    // Eleven digits are hyphenated after the fifth as well: "12345678901" gives "12345-678901".
    case 11: return digits.left(5) + '-' + digits.mid(5);
    default: return {};
    }
}

QString BarcodeOfChecked(const VerifiedAddress& checked) {
    const QString zip = ZipFromAddress(checked.address);
    const QString& point = checked.deliveryPoint;
    const bool twoDigits = point.size() == 2 && IsDigit(point[0]) && IsDigit(point[1]);
    // The delivery point is added only after a 10-character ZIP+4, never after a five-digit ZIP.
    return zip.size() == 10 && twoDigits ? zip + point : zip;
}

bool BarcodeMatchesZip(const QString& barcode, const QString& zip) {
    if (barcode == zip) return true;
    return zip.size() == 10 && barcode.size() == 12 && barcode.startsWith(zip) && IsDigit(barcode[10]) &&
           IsDigit(barcode[11]);
}

bool BarcodePrints(const QString& barcode, const QString& zip) {
    return !barcode.isEmpty() && barcode.startsWith(zip);
}

QString BarcodeOnEntering(const QString& barcode, const QString& address) {
    const QString zip = ZipFromAddress(address);
    return !zip.isEmpty() && BarcodeMatchesZip(barcode, zip) ? barcode : zip;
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
    // The check digit brings the digit sum to a multiple of ten: 6, 2, 7, 0, 1 sum to 16, so the
    // check digit is 4.
    pattern += QLatin1String(kDigitBars[(10 - sum % 10) % 10]);
    pattern += '1';
    return pattern;
}
