/*
 * Builds the composer's plain texts and keeps the copies count. The texts are a proposed "Last,
 * First" display name taken from an address's first line, the notice for a box holding several
 * addresses, and an address cut to a length limit in which each line break costs two.
 * CopiesCounter clamps every change into kMin..kMax and reports when it had to clamp. Its m_digits
 * field records how many digits the current entry holds: Set, Step and StartNewEntry reset it, and
 * TypeDigit reads it to decide whether a digit replaces the value or is appended to it.
 */
#include "envelope/ComposerText.h"

#include "address/AddressText.h"

#include <QStringList>

#include <algorithm>

QString ProposeDisplayName(const QString& address) {
    // The first line ends at either CR LF or a bare LF, so both break styles propose the same
    // name.
    const QString first = address.section(QLatin1String("\r\n"), 0, 0).section('\n', 0, 0);
    const auto key = [](const QString& s) { return QString(s).toUpper().remove('.'); };
    const QString firstKey = key(first);
    QString proposal;
    // The key has its dots removed, so "ACME L.L.C." matches " LLC" too; a firm name keeps its
    // word order.
    if (firstKey.contains(" INC") || firstKey.contains(" LLC") || firstKey.contains(" LLP")) {
        proposal = first;
    } else {
        QStringList words = first.split(' ');
        if (words.size() == 1) {
            proposal = first;
        } else if (words.size() == 2) {
            proposal = words[1] + ", " + words[0];
        } else {
            static const QStringList suffixes = {"JR", "SR", "I", "II", "III"};
            // Example: "JOHN Q SMITH JR." gives the key "JR", so the words become JOHN, Q, "SMITH
            // JR." and the proposal is "SMITH JR., JOHN Q" before proper casing.
            if (suffixes.contains(key(words.last()))) {
                const QString suffix = words.takeLast();
                words.last() += ' ' + suffix;
            }
            proposal = words.last() + ",";
            for (qsizetype i = 0; i + 1 < words.size(); ++i) proposal += ' ' + words[i];
        }
    }
    return address::ToProperCase(proposal, false);
}

QString LockedBoxText(int count) {
    return QString::number(count) +
           " Address Entries Selected.\r\n\r\nClick 'Print' to print an envelope for each.\r\n"
           "Press a key here to clear multi-selections.";
}

QString LimitAddressText(const QString& text, int limit) {
    int used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR LF pair and a lone LF each cost two, and the pair is stepped over as one unit, so a
        // cut never splits it. Example: with limit 3, "AB\r\nC" gives A=1 and B=2, the pair would
        // make 4, so "AB" is returned.
        const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        const int cost = (crlf || text[i] == '\n') ? 2 : 1;
        if (used + cost > limit) return text.left(i);
        used += cost;
        if (crlf) ++i;
    }
    return text;
}

bool CopiesCounter::Set(int value) {
    m_digits = 0;
    m_value = std::clamp(value, kMin, kMax);
    return m_value != value;
}

bool CopiesCounter::TypeDigit(int digit) {
    // The first digit replaces the value and the second is appended; after two digits a third
    // starts again. Example: 4 then 2 gives 42. Typing 0 first clamps to 1 and still counts as one
    // digit, so typing 5 next gives 15.
    int value = (m_digits == 1) ? m_value * 10 + digit : digit;
    m_digits = m_digits == 1 ? 2 : 1;
    const int clamped = std::clamp(value, kMin, kMax);
    m_value = clamped;
    return clamped != value;
}

bool CopiesCounter::Edit(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        Set(kMin);
        return false;
    }
    // Only ASCII digits pass; a sign or an inner space refuses the whole text.
    for (QChar c : t)
        if (c < '0' || c > '9') return true; // refused: the value stays
    bool fits = false;
    const int value = t.toInt(&fits);
    // A digit string too long for int fails toInt, so it is taken as kMax and reported.
    const bool clamped = Set(fits ? value : kMax);
    // Example: an edit to "7" leaves one digit, so typing 3 next gives 73; after a clamp, Set has
    // already reset the count to zero.
    if (!clamped) m_digits = int(std::min<qsizetype>(t.size(), 2));
    return clamped || !fits;
}

bool CopiesCounter::Step(int delta) {
    m_digits = 0;
    // Example: a value of 95 stepped by +10 wants 105, which is clamped to 99, and the call
    // returns true.
    const int wanted = m_value + delta;
    m_value = std::clamp(wanted, kMin, kMax);
    return m_value != wanted;
}
