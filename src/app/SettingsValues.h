#pragma once
// The text formats of values in the settings store.
#include <QDate>
#include <QString>

#include <optional>

namespace settings {

QString BoolToText(bool value);
// True when the text starts with "T"/"t" or converts as a whole to a non-zero number.
bool TextToBool(const QString& text);

// Every CR LF as a form feed (code 12) and back.
QString PackLines(const QString& text);
QString UnpackLines(const QString& text);

// The leading decimal number of the text ("12abc" -> 12, "abc" -> 0); nothing
// when the value is not finite.
std::optional<double> LeadingNumber(const QString& text);
// The leading number rounded half to even; nothing when it does not fit an int.
std::optional<int> LeadingInteger(const QString& text);

QString IntToText(int value);
// A single-precision value as text with at most seven significant digits and
// no trailing zeros ("5775", "0.125", "1.234" for the single nearest 1.234):
// how the settings store keeps such values and how screens show them.
QString RealToText(double value);

// Short date form MM/dd/yyyy.
QString DateToText(const QDate& date);
std::optional<QDate> TextToDate(const QString& text);

// Rounding half to the even neighbour.
double RoundHalfEven(double value);

} // namespace settings
