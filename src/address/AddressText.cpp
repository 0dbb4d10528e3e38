#include "address/AddressText.h"

#include "platform/AnsiCodec.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace address {
namespace {

bool IsSeparator(QChar c) {
    switch (c.unicode()) {
    case 0:
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case ' ': return true;
    default: return false;
    }
}

// Capital at the start of each word, small letters elsewhere.
QString BaseProperCase(const QString& text) {
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (IsSeparator(c)) {
            wordStart = true;
            continue;
        }
        if (c.isLetter()) c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

enum class WordCase { Keep, Upper, Lower };

WordCase CaseOfKey(const QString& key) {
    static const QSet<QString> upper = {
        // roman numerals, business forms, PO
        "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "LLC", "LP", "LLP", "LLLP", "RLLP", "LC",
        "PLLC", "NA", "PA", "PC", "PO",
        // directionals
        "NE", "NW", "SE", "SW",
        // states
        "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "KS", "KY",
        "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NH", "NJ", "NM", "NV", "NY", "OH",
        "OK", "OR", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY",
        // territories, military and rural postal codes
        "DC", "GU", "PR", "AE", "AP", "AA", "FM", "AS", "MH", "MP", "PW", "APO", "FPO", "AFB", "RR", "HC"};
    static const QSet<QString> lower = {"DBA", "D/B/A", "C/O"};
    if (upper.contains(key)) return WordCase::Upper;
    if (lower.contains(key)) return WordCase::Lower;
    return WordCase::Keep;
}

void UpperAt(QString& word, qsizetype index) {
    if (index < word.size()) word[index] = word[index].toUpper();
}

void FixWord(QString& word) {
    if (word.isEmpty()) return;
    QString key = word;
    key.remove(',').remove('.');
    switch (CaseOfKey(key.toUpper())) {
    case WordCase::Upper: word = word.toUpper(); break;
    case WordCase::Lower: word = word.toLower(); break;
    case WordCase::Keep: break;
    }
    if (word.contains('-')) {
        // Capital after every hyphen; the first piece already starts a word.
        for (qsizetype i = 0; i < word.size(); ++i)
            if ((i == 0 || word[i - 1] == '-') && word[i] != '-') word[i] = word[i].toUpper();
    }
    if (word.size() > 2 && word.startsWith(QLatin1String("Mc"))) UpperAt(word, 2);
    if (word.size() > 3 && word.startsWith(QLatin1String("Mac"))) UpperAt(word, 3);
    if (word.size() > 2 && word.startsWith(QLatin1String("O'"))) UpperAt(word, 2);
}

// The city line of an address: its last line, past the first, that holds a
// comma. Nothing in a text of one line, such as a display name.
qsizetype CityLineOf(const QStringList& lines) {
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].contains(',')) return i;
    return -1;
}

// The two letters after the city's comma are a state or province code
// ("Toronto, ON"), kept in capitals though most provinces are no state.
void KeepRegionCode(QStringList& words) {
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!words[i].endsWith(',')) continue;
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            if (words[j].isEmpty()) continue; // a double space
            QString key = words[j];
            key.remove(',').remove('.');
            if (key.size() == 2 && key[0].isLetter() && key[1].isLetter()) words[j] = words[j].toUpper();
            return;
        }
        return;
    }
}

// Removes leading and trailing spaces only; tabs and line breaks stay.
QString TrimSpaces(const QString& s) {
    qsizetype start = 0, end = s.size();
    while (start < end && s[start] == ' ') ++start;
    while (end > start && s[end - 1] == ' ') --end;
    return s.mid(start, end - start);
}

} // namespace

QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    return text.left(end);
}

QString ToProperCase(const QString& text, bool keepOuterSpaces) {
    QString s = BaseProperCase(text);
    if (!keepOuterSpaces) s = TrimSpaces(s);
    // Every run of three or more spaces ends as two.
    while (s.contains(QLatin1String("   "))) s.replace(QLatin1String("   "), QLatin1String("  "));

    QStringList lines = s.split(QLatin1String("\r\n"));
    const qsizetype cityLine = CityLineOf(lines);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringList words = lines[i].split(' ');
        for (QString& word : words) FixWord(word);
        if (i == cityLine) KeepRegionCode(words);
        lines[i] = words.join(' ');
    }
    return lines.join(QLatin1String("\r\n"));
}

QString ApplyDrakeCase(const QString& text, int drakeCase) {
    switch (drakeCase) {
    case UpperCase: return platform::ToUpperAnsi(text);
    case ProperCase: return ToProperCase(text, true);
    default: return text;
    }
}

QString CountryNameFromCode(const QString& code) {
    static const QHash<QString, QString> names = [] {
        static const char* const table[][2] = {
#include "address/CountryCodes.inc"
        };
        QHash<QString, QString> h;
        for (const auto& row : table)
            h.insert(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]).toUpper());
        return h;
    }();
    const QString key = code.toUpper();
    return names.value(key, key);
}

QString CollapseSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != ' ' || out.isEmpty() || out.back() != ' ') out += text[i];
    return out;
}

void HyphenateZip9(QString& line) {
    line = TrimSpaces(line);
    const qsizetype space = line.lastIndexOf(' ');
    const QString last = line.mid(space + 1);
    if (last.size() != 9) return;
    for (QChar c : last)
        if (c < '0' || c > '9') return;
    line = line.left(space + 1) + last.left(5) + '-' + last.right(4);
}

} // namespace address
