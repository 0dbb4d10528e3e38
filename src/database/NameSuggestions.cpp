/*
 * Builds menu texts from the first line of a Full Address. The first text is the line in proper
 * case with "&" doubled. Then, for each split point from the last word back to the second, it
 * gives the trailing words, a comma, and the leading words.
 */
#include "database/NameSuggestions.h"

#include "address/AddressText.h"

QStringList DisplayNameSuggestions(const QString& fullAddress) {
    const QString first = fullAddress.split("\r\n").front();
    if (first.trimmed().isEmpty()) return {};
    QString line = address::ToProperCase(QString(first).replace("&", "&&"), false).trimmed();
    QStringList items{line};
    QString spaced = QString(line).replace(',', ' ');
    while (spaced.contains("  ")) spaced.replace("  ", " ");
    const QStringList words = spaced.trimmed().split(' ');
    const auto join = [&](int from, int to) { return QStringList(words.mid(from, to - from)).join(' '); };
    // Example: "John Q Smith" gives "Smith, John Q" and then "Q Smith, John".
    for (int b = int(words.size()) - 1; b >= 1; --b) {
        items << join(b, int(words.size())) + ", " + join(0, b);
    }
    return items;
}
