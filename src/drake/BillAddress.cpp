/*
 * Pulls the client's address out of print-file text that begins after a bill marker, in one of
 * three forms. ReadBillAddress walks length-prefixed records, whose header shape depends on the
 * tax year, and asks IsBillAddressLine whether each field is kept, passed over or ends the
 * address. ReadLetterAddress and ReadStatementAddress find the second of two RTF table markers and
 * collect the paragraph text of the cell after it. Small matchers test fixed patterns in which '#'
 * is one digit. Each reader gives an empty string when its text never holds the address whole.
 */
#include "drake/BillAddress.h"

#include "platform/AnsiCodec.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace drake {
namespace {

// The fixed header in front of each bill field: its size in bytes, and the offset inside it of the
// single byte that holds the field's text length.
struct BillHeader {
    int size;
    int lengthOffset;
};

// Years are tested from the latest down. For example, 2010 fails the 2013 test and takes {8, 3},
// and any year before 1998 takes {3, 2}.
BillHeader BillHeaderOf(int year) {
    if (year >= 2013) return {16, 4};
    if (year >= 2006) return {8, 3};
    if (year >= 1998) return {4, 3};
    return {3, 2};
}

// Tests the pattern at exactly one position, with '#' accepting only '0' to '9'. Running past the
// end of the text counts as a mismatch, so callers need not check the length first.
bool MatchesAt(const QString& text, qsizetype at, const char* pattern) {
    for (qsizetype i = 0; pattern[i]; ++i) {
        if (at + i >= text.size()) return false;
        const QChar c = text[at + i];
        if (pattern[i] == '#' ? !(c >= '0' && c <= '9') : c != QLatin1Char(pattern[i])) return false;
    }
    return true;
}

// Three phone shapes: dashed, and the area code in parentheses with or without a space after it.
bool ContainsPhone(const QString& text) {
    return ContainsDigitPattern(text, "###-###-####") || ContainsDigitPattern(text, "(###) ###-####") ||
           ContainsDigitPattern(text, "(###)###-####");
}

bool ContainsAnyWord(const QString& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

// A whole month name counts only when one space and a digit follow it. "MAY 5" matches, while
// "MAYBE" or a bare "MAY" do not. The size test keeps index n + 1 inside the text.
bool BeginsWithMonthAndDay(const QString& upper) {
    static const char* const months[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                         "MAY",       "JUNE",     "JULY",     "AUGUST",
                                         "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
    for (const char* month : months) {
        const qsizetype n = qsizetype(std::strlen(month));
        if (upper.startsWith(QLatin1String(month)) && upper.size() > n + 1 && upper[n] == ' ' &&
            upper[n + 1].isDigit())
            return true;
    }
    return false;
}

// "*SSN*: ###-##-####*": "SSN", then later ": " and an SSN.
bool MatchesSsnLabel(const QString& upper) {
    // The search for ": " starts after the "SSN" label, so a colon before the label is ignored.
    // Each later ": " is tried in turn until one is followed by the number shape.
    const qsizetype ssn = upper.indexOf(QLatin1String("SSN"));
    if (ssn < 0) return false;
    for (qsizetype at = upper.indexOf(QLatin1String(": "), ssn + 3); at >= 0;
         at = upper.indexOf(QLatin1String(": "), at + 1))
        if (MatchesAt(upper, at, ": ###-##-####")) return true;
    return false;
}

} // namespace

// Tries every start at which the whole pattern still fits, so a text shorter than the pattern
// never matches.
bool ContainsDigitPattern(const QString& text, const char* pattern) {
    const qsizetype n = qsizetype(std::strlen(pattern));
    for (qsizetype at = 0; at + n <= text.size(); ++at)
        if (MatchesAt(text, at, pattern)) return true;
    return false;
}

BillLine IsBillAddressLine(const QString& text, bool keptAny) {
    // Empty fields, bitmap and firm tags, and fields whose last character is a control character
    // are passed over before any other test.
    if (text.isEmpty() || text.startsWith(QLatin1String("<BITMAP=")) ||
        text.startsWith(QLatin1String("<FIRM=")) || text.back().unicode() < 32)
        return BillLine::Skip;
    // Fields shaped like identification numbers are passed over at any point. They never end the
    // address.
    if (ContainsDigitPattern(text, "###-##-####") || ContainsDigitPattern(text, "##-#######") ||
        ContainsDigitPattern(text, "##-##-####"))
        return BillLine::Skip;
    const QString upper = text.toUpper();
    // Before anything is kept, heading lines such as phones, the statement banner, tax-year lines
    // and dates are passed over. After the first kept line, the same kinds of text mark the end of
    // the address instead.
    if (!keptAny) {
        if (ContainsPhone(text) || upper.startsWith(QLatin1String("*** STATEMENT ***")) ||
            upper.contains(QLatin1String("TAX YEAR")) || BeginsWithMonthAndDay(upper))
            return BillLine::Skip;
    } else if (ContainsPhone(text) || ContainsAnyWord(text, {"TAX YEAR", "TAX PREPARATION"}) ||
               MatchesSsnLabel(upper)) {
        return BillLine::End;
    }
    // These words end the address whether or not a line was kept. Ending with nothing kept makes
    // ReadBillAddress return an empty string.
    if (ContainsAnyWord(text, {"Email:", "return was prepared", "services rendered", "FORM NAME",
                               "Summary of Charges", "Preparer", "Invoice Date:", "Invoice No",
                               "Description of Charges"}) ||
        upper.startsWith(QLatin1String("NUMBER: ")))
        return BillLine::End;
    return BillLine::Keep;
}

// Worked trace for 2006: the header is 8 bytes and byte 3 holds the length. If byte 3 is 12, the
// field is bytes 8 to 19 and the next record starts at 20.
QString ReadBillAddress(const QByteArray& text, int year) {
    const BillHeader header = BillHeaderOf(year);
    QStringList lines;
    qsizetype at = 0;
    while (at + header.size <= text.size()) {
        const int length = static_cast<unsigned char>(text[at + header.lengthOffset]);
        const qsizetype start = at + header.size;
        // A length that reaches past the text stops the walk. The result is then empty, as when
        // the records simply run out.
        if (start + length > text.size()) break;
        const QString field = platform::FromAnsi(text.constData() + start, length);
        switch (IsBillAddressLine(field, !lines.isEmpty())) {
        case BillLine::Keep: lines << field; break;
        case BillLine::Skip: break;
        case BillLine::End: return lines.join(QLatin1String("\r\n"));
        }
        at = start + length;
    }
    return {}; // the records ran out before the address ended
}

// From 2019 the marker carries a space and CR LF before "\pard". The first address line runs from
// the first space after the second marker to the next backslash, trimmed. Each CR LF before the
// cell's "\cell " then starts a further line.
QString ReadLetterAddress(const QByteArray& text, int year) {
    const QByteArray marker =
        year >= 2019 ? QByteArray("\\cellx9990 \r\n\\pard\\intbl") : QByteArray("\\cellx9990\\pard\\intbl");
    const qsizetype first = text.indexOf(marker);
    if (first < 0) return {};
    const qsizetype second = text.indexOf(marker, first + marker.size());
    if (second < 0) return {};
    const qsizetype afterMarker = second + marker.size();
    const qsizetype cellEnd = text.indexOf("\\cell ", afterMarker);
    const qsizetype space = text.indexOf(' ', afterMarker);
    // The space must come before the end of the cell; otherwise the cell holds no text to read.
    if (cellEnd < 0 || space < 0 || space > cellEnd) return {};
    qsizetype lineEnd = text.indexOf('\\', space + 1);
    if (lineEnd < 0) lineEnd = text.size();
    QStringList lines{platform::FromAnsi(text.mid(space + 1, lineEnd - space - 1)).trimmed()};
    qsizetype at = lineEnd;
    for (qsizetype crlf = text.indexOf("\r\n", at); crlf >= 0 && crlf < cellEnd;
         crlf = text.indexOf("\r\n", at)) {
        qsizetype start = crlf + 2;
        // At the start of a line, an empty "\par" paragraph is stepped over, and then one leading
        // control word up to its space.
        if (text.mid(start, 6) == "\\par\r\n") start += 6;
        if (start < text.size() && text[start] == '\\') {
            const qsizetype wordEnd = text.indexOf(' ', start);
            if (wordEnd < 0) break;
            start = wordEnd + 1;
        }
        qsizetype end = text.indexOf('\\', start);
        if (end < 0) end = text.size();
        const QString line = platform::FromAnsi(text.mid(start, end - start));
        // Blank lines are dropped, but kept lines are not trimmed.
        if (!line.trimmed().isEmpty()) lines << line;
        // The next CR LF is searched for from where this line's text stopped.
        at = std::max(end, crlf + 2);
    }
    return lines.join(QLatin1String("\r\n"));
}

// The table marker, and the marker that ends the text, both change from 2019. After the second
// table marker, the first empty paragraph starts the address. Everything up to the end marker is
// split on "\par" plus CR LF, and empty pieces are dropped without trimming the others.
QString ReadStatementAddress(const QByteArray& text, int year) {
    const bool newer = year >= 2019;
    const QByteArray table =
        newer ? QByteArray("\\cellx2979 \r\n\\pard\\intbl") : QByteArray("\\cellx2979\\pard\\intbl");
    const QByteArray endMarker = newer ? QByteArray("\\trowd") : QByteArray("\\pard\\qc ");
    const qsizetype first = text.indexOf(table);
    if (first < 0) return {};
    const qsizetype second = text.indexOf(table, first + table.size());
    if (second < 0) return {};
    const QByteArray paragraph = "\\pard\\par\r\n";
    const qsizetype start = text.indexOf(paragraph, second + table.size());
    if (start < 0) return {};
    const qsizetype from = start + paragraph.size();
    const qsizetype end = text.indexOf(endMarker, from);
    if (end < 0) return {};
    QStringList lines;
    const QString body = platform::FromAnsi(text.mid(from, end - from));
    for (const QString& piece : body.split(QLatin1String("\\par\r\n")))
        if (!piece.isEmpty()) lines << piece;
    return lines.join(QLatin1String("\r\n"));
}

} // namespace drake
