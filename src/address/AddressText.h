#pragma once
// Text routines for names and addresses: proper case with the address
// exceptions, the user's case choice for Drake data, foreign country names,
// and ZIP+4 hyphenation.
#include <QString>

namespace address {

// The DrakeCase option.
enum DrakeCaseOption { DrakeDefault = 0, UpperCase = 1, ProperCase = 2 };

// Proper case that keeps abbreviations, roman numerals, business forms and
// postal codes in capitals and repairs Mc, Mac, O' and hyphenated names.
// Lines are separated by CR LF. Without keepOuterSpaces, leading and
// trailing spaces of the whole text are removed.
QString ToProperCase(const QString& text, bool keepOuterSpaces);

// The user's case choice for Drake text: 1 upper case, 2 proper case (outer
// spaces kept), anything else unchanged.
QString ApplyDrakeCase(const QString& text, int drakeCase);

// The upper-case country name for a Drake country code; an unknown code comes
// back upper-cased.
QString CountryNameFromCode(const QString& code);

// The text without trailing white space (spaces, tabs, line breaks).
QString TrimRight(const QString& text);

// Every run of spaces as one space.
QString CollapseSpaces(const QString& text);

// Trims the line and writes a nine-digit last word as ZIP+4 ("627011234" ->
// "62701-1234").
void HyphenateZip9(QString& line);

} // namespace address
