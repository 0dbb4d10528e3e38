/*
 * Turns lines of the client export list into address entries. ExportColumnsFromHeader maps the ten
 * column names of a header line to positions, falling back to fixed defaults unless all ten are
 * named. ReadExportLine splits a data line at those positions, checks it, and builds the joint
 * name line, address block, display name, ZIP and TIN. A line that fails a check comes back with
 * accepted false.
 */
#include "drake/ExportList.h"

#include "address/AddressText.h"

#include <QStringList>

#include <algorithm>

namespace drake {
namespace {

// Removes every quote, including any inside the cell.
QString Unquoted(QString text) { return text.remove('"'); }

bool NineDigits(const QString& text) {
    return text.size() == 9 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

} // namespace

int ExportColumns::Needed() const {
    // A line must reach the highest column used; with the defaults, ZIP at 12 means 13 cells are
    // needed.
    return std::max({tpSocial, tpFirst, tpLast, spFirst, spLast, address, city, state, zip, careOf}) + 1;
}

ExportColumns ExportColumnsFromHeader(const QString& headerLine) {
    ExportColumns named;
    struct Column {
        const char* name;
        int ExportColumns::*position;
    };
    static const Column columns[] = {
        {"TP_SOCIAL", &ExportColumns::tpSocial},
        {"TP_FIRSTNAME", &ExportColumns::tpFirst},
        {"TP_LASTNAME", &ExportColumns::tpLast},
        {"SP_FIRSTNAME", &ExportColumns::spFirst},
        {"SP_LASTNAME", &ExportColumns::spLast},
        {"ADDRESS", &ExportColumns::address},
        {"CITY", &ExportColumns::city},
        {"STATE", &ExportColumns::state},
        {"ZIP", &ExportColumns::zip},
        {"CAREOF", &ExportColumns::careOf},
    };
    // seen keeps the first cell with each name, so a repeated header name later in the line is
    // ignored.
    bool seen[10] = {};
    int matches = 0;
    const QStringList cells = headerLine.split(',');
    for (int i = 0; i < cells.size() && matches < 10; ++i) {
        const QString cell = Unquoted(cells[i]).toUpper();
        for (int c = 0; c < 10; ++c)
            if (!seen[c] && cell == QLatin1String(columns[c].name)) {
                named.*(columns[c].position) = i;
                seen[c] = true;
                ++matches;
                break;
            }
    }
    // A header that names only some of the columns gives the default positions for all of them.
    return matches == 10 ? named : ExportColumns{};
}

ExportEntry ReadExportLine(const QString& line, const ExportColumns& columns, int drakeCase) {
    ExportEntry entry;
    // Every comma splits, inside quotes too, as Drake's own reader does.
    QStringList cells = line.split(',');
    if (cells.size() < columns.Needed()) return entry;
    // A fully quoted export writes an empty cell as "": whether a cell is
    // empty, or equal to another, is a question about its value.
    for (QString& cell : cells) cell = Unquoted(cell);
    const QString tin = cells[columns.tpSocial];
    // An empty TIN is allowed, but any other must be exactly nine digits, so "123-45-6789" rejects
    // the line.
    if (!tin.isEmpty() && !NineDigits(tin)) return entry;
    const QString street = cells[columns.address], city = cells[columns.city], state = cells[columns.state];
    // A line needs at least one of street, city or state that is not blank.
    if ((street + city + state).trimmed().isEmpty()) return entry;
    QString zip = cells[columns.zip];
    // A nine-digit ZIP gets a hyphen: "787011234" becomes "78701-1234". "78701 " trims to five
    // characters and is left as it is.
    if (address::TrimRight(zip).size() >= 6) zip = zip.left(5) + '-' + zip.mid(5);

    const QString tpFirst = cells[columns.tpFirst], tpLast = cells[columns.tpLast];
    const QString spFirst = cells[columns.spFirst], spLast = cells[columns.spLast];
    QString nameLine = tpFirst + ' ';
    // Gives "JOHN SMITH" alone; "JOHN & JANE SMITH" when the spouse's last name is empty or the
    // same; otherwise "JOHN SMITH & JANE DOE".
    if (spFirst.isEmpty())
        nameLine += tpLast;
    else if (spLast.isEmpty() || spLast == tpLast)
        nameLine += "& " + spFirst + ' ' + tpLast;
    else
        nameLine += tpLast + " & " + spFirst + ' ' + spLast;

    QStringList lines{nameLine};
    if (!cells[columns.careOf].isEmpty()) lines << cells[columns.careOf];
    lines << street << city + ' ' + state + ' ' + zip;
    entry.fullAddress = address::ApplyDrakeCase(lines.join(QLatin1String("\r\n")), drakeCase);

    // With a shared last name, this gives "Smith, John & Jane" after proper-casing.
    QString display = tpLast + ", " + tpFirst;
    if (!spFirst.isEmpty()) {
        display += " & ";
        if (!spLast.isEmpty() && spLast != tpLast) display += ' ' + spLast + ", ";
        display += spFirst;
    }
    display = address::ToProperCase(display, false).trimmed();
    // An empty taxpayer last name leaves a leading ", ", which is dropped here: ", JOHN" becomes
    // "John".
    if (display.startsWith(QLatin1String(", "))) display = display.mid(2);
    entry.displayName = display;
    entry.zip = zip;
    entry.tin = tin;
    entry.accepted = true;
    return entry;
}

} // namespace drake
