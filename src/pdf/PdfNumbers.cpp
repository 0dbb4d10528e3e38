/*
 * Formats integers and decimals as PDF numbers without exponents and with trailing zeros trimmed,
 * and writes literal strings with the escapes they need; every function appends to a caller's
 * string.
 */
#include "pdf/PdfNumbers.h"

#include <charconv>
#include <cmath>

namespace pdf {

void AppendInteger(std::string& out, long long value) {
    // 24 characters hold any long long, whose longest form with sign is 20.
    char digits[24];
    out.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
}

char* WriteNumber(char* at, double value, int decimals) {
    // `decimals` indexes this table, so it must be 0 to 6.
    static constexpr long long kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // Whole numbers (most of a barcode's) take the short way.
    if (value == double(static_cast<long long>(value)) && std::abs(value) < 1e15)
        return std::to_chars(at, at + 24, static_cast<long long>(value)).ptr;
    // Rounds half up on the magnitude; -0.0004 with 3 decimals rounds to 0 and so gets no minus
    // sign.
    const long long scaled = static_cast<long long>(std::abs(value) * double(kScale[decimals]) + 0.5);
    if (scaled != 0 && value < 0) *at++ = '-';
    at = std::to_chars(at, at + 24, scaled / kScale[decimals]).ptr;
    long long fraction = scaled % kScale[decimals];
    if (fraction == 0) return at;
    int places = decimals;
    // Trims trailing zeros: 2.5 with 3 decimals gives 2500, fraction 500 becomes 5 with one place,
    // so "2.5".
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    *at++ = '.';
    // Digits are filled right to left so leading zeros stay: 0.005 with 3 decimals keeps "005".
    for (int i = places - 1; i >= 0; --i, fraction /= 10) at[i] = char('0' + fraction % 10);
    return at + places;
}

void AppendNumber(std::string& out, double value, int decimals) {
    char digits[32];
    out.append(digits, size_t(WriteNumber(digits, value, decimals) - digits));
}

void AppendPoint(std::string& out, double x, double y) {
    char digits[2 * 32 + 2];
    // Three decimals each, and each coordinate is followed by a space.
    char* at = WriteNumber(digits, x, 3);
    *at++ = ' ';
    at = WriteNumber(at, y, 3);
    *at++ = ' ';
    out.append(digits, size_t(at - digits));
}

void AppendLiteral(std::string& out, std::string_view bytes) {
    out += '(';
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        } else if (c == '\r') { // a reader would take a bare CR for a line end
            out += "\\r";
            continue;
        }
        out += c;
    }
    out += ')';
}

} // namespace pdf
