/*
 * Turns one fixed-size record of the calculated-returns database into a client list entry.
 * ReadCsmRecord first drops records outside the age limit, using the date decoded by
 * DecodeDrakeDate. It then pulls trimmed text fields at fixed offsets and builds a name from two
 * person blocks through CoupleName. Finally it assembles the address lines and applies the case
 * option.
 */
#include "drake/CsmDatabase.h"

#include "address/AddressText.h"
#include "drake/ClientSources.h"
#include "drake/DrakeClient.h"
#include "platform/AnsiCodec.h"

#include <QStringList>

namespace drake {
namespace {

// NUL and the whitespace range from tab to carriage return count as padding, so a field of NULs
// trims to nothing.
bool IsBlank(char c) { return c == '\0' || c == ' ' || (c >= '\t' && c <= '\r'); }

// The field with every NUL turned into a space, trimmed. Most fields are
// mostly padding: it is cut off before the text is made.
QString Text(const char* record, int offset, int length) {
    const char* start = record + offset;
    const char* end = start + length;
    while (start < end && IsBlank(*start)) ++start;
    while (end > start && IsBlank(end[-1])) --end;
    // An all-blank field gives an empty string without any decoding.
    if (start == end) return {};
    QString text = platform::FromAnsi(start, end - start);
    text.replace(QChar(0), QChar(' '));
    return text;
}

QString JoinWords(const QStringList& parts) { return address::CollapseSpaces(parts.join(' ')).trimmed(); }

struct Person {
    QString first, middle, last, suffix;
};

Person PersonAt(const char* record, int offset) {
    return {Text(record, offset, 20), Text(record, offset + 20, 1), Text(record, offset + 21, 20),
            Text(record, offset + 41, 3)};
}

// Example: John A Smith and Mary B, whose last name is empty or Smith and who have no suffixes,
// give "John A & Mary B Smith". A different last name or any suffix gives each full name instead:
// "John A Smith Jr & Mary B Jones". Empty parts leave extra spaces, which JoinWords collapses.
QString CoupleName(const Person& tp, const Person& sp) {
    const bool shared =
        !(!sp.last.isEmpty() && sp.last != tp.last) && tp.suffix.isEmpty() && sp.suffix.isEmpty();
    QStringList parts;
    if (shared) {
        parts << tp.first << tp.middle;
        if (!sp.first.isEmpty()) parts << "&" << sp.first << sp.middle;
        parts << tp.last;
    } else {
        parts << tp.first << tp.middle << tp.last << tp.suffix;
        if (!sp.first.isEmpty()) parts << "&" << sp.first << sp.middle << sp.last << sp.suffix;
    }
    return JoinWords(parts);
}

} // namespace

QDate DecodeDrakeDate(const char* fourBytes) {
    const int b3 = static_cast<unsigned char>(fourBytes[2]);
    const int b4 = static_cast<unsigned char>(fourBytes[3]);
    // Example: a third byte of 111 and a fourth byte of 250 give day 15, month 3, year 2025. An
    // odd fourth byte adds 8 to the month, and a fourth byte below 220 adds 128 to the year.
    const int day = b3 % 32;
    const int month = b3 / 32 + (b4 % 2 == 1 ? 8 : 0);
    const int year = 1900 + b4 / 2 + (b4 < 220 ? 128 : 0);
    return QDate(year, month, day); // invalid for day 0 or a month past 12
}

CsmEntry ReadCsmRecord(const char* record, const QDate& today, int ageLimitDays, int drakeCase) {
    CsmEntry entry;
    // An undecodable date has no age: only "anytime" keeps such a record.
    const QDate date = DecodeDrakeDate(record + 99);
    if (date.isValid() ? !WithinAge(date, today, ageLimitDays) : ageLimitDays < kAnyAge) return entry;

    const QString clientName = Text(record, 9, 40);
    QString name = CoupleName(PersonAt(record, 655), PersonAt(record, 705));
    if (name.isEmpty() || name == QLatin1String(",")) name = clientName;
    QString zip = Text(record, 870, 9);
    // Nine digits such as "123456789" become "12345-6789". Five or fewer digits are kept as they
    // are.
    if (zip.size() >= 6) zip = zip.left(5) + '-' + zip.mid(5);
    const QString secondLine = Text(record, 811, 35);
    const QString street = Text(record, 776, 35);
    const QString city = Text(record, 846, 22);
    const QString state = Text(record, 868, 2);
    // Checked again after the fallback: a record with no name, or with city, state and ZIP all
    // empty, stays unaccepted.
    if (name.isEmpty() || name == QLatin1String(",") || (city.isEmpty() && state.isEmpty() && zip.isEmpty()))
        return entry;
    QStringList lines{name};
    if (!secondLine.isEmpty()) lines << secondLine;
    lines << street << city + ", " + state + "  " + zip;
    entry.accepted = true;
    // A record without its client name is listed under the name built above.
    entry.displayName = address::ToProperCase(clientName.isEmpty() ? name : clientName, false).trimmed();
    entry.fullAddress = address::ApplyDrakeCase(lines.join(QLatin1String("\r\n")), drakeCase);
    entry.zip = zip;
    entry.tin = Text(record, 0, 9);
    return entry;
}

} // namespace drake
