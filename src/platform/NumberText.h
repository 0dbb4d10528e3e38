#pragma once
// Numbers read from text the way the program's files and boxes have always
// read them: the leading decimal number, the rest ignored.
#include <QString>

#include <optional>

namespace platform {

// The leading decimal number of the text ("12abc" -> 12, "abc" -> 0); nothing
// when the value is not finite.
std::optional<double> LeadingNumber(const QString& text);
// The leading number rounded half to even; nothing when it does not fit an int.
std::optional<int> LeadingInteger(const QString& text);

// A single-precision value as the shortest text that reads back as the same
// single: at most seven significant digits, no trailing zeros ("5775", "0.125",
// "1.234"). Stored settings and the boxes that show them use it alike.
QString RealToText(double value);

// Rounding half to the even neighbour.
double RoundHalfEven(double value);

} // namespace platform
