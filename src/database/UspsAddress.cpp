/*
 * Splits a multi-line address into the parts a USPS request carries, rebuilds the checked address
 * from the service's corrected lines, and builds the check's message boxes. SplitForUsps takes the
 * first line as the name, the second-to-last as the street and the last as the city line, and
 * keeps any lines in between. CorrectedLines forms the two lines from the reply's parts.
 * CheckedAddress puts the name and middle lines back on top and capitalizes everything through the
 * single-byte converter.
 */
#include "database/UspsAddress.h"

#include "platform/AnsiCodec.h"

#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Only spaces, as the stored addresses pad with spaces and keep other blanks.
QString TrimSpaces(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    return text.mid(first, last - first);
}

// The description and the address as given, above the line of "=".
QString MessageHead(const QString& addrDesc, const QString& address) {
    QString head;
    // The blank line after the description appears only when there is a description.
    if (!addrDesc.isEmpty()) head += addrDesc + kCrLf + kCrLf;
    return head + address + kCrLf + QString(30, '=') + kCrLf + kCrLf;
}

bool IsZipWord(const QString& word) {
    for (QChar c : word)
        if (!c.isDigit() && c != '-') return false;
    // Digits and hyphens only: "12345-6789" counts as a ZIP, an empty word does not.
    return !word.isEmpty();
}

} // namespace

std::optional<UspsAddress> SplitForUsps(const QString& checkAddress) {
    // Texts of five characters or fewer are rejected before any splitting.
    if (checkAddress.size() <= 5) return std::nullopt;
    QString text = TrimSpaces(checkAddress);
    // A lone LF is taken as a line break too: some boxes hand their text over so.
    text.replace(kCrLf, QStringLiteral("\n"));
    while (text.endsWith('\n')) text.chop(1);
    // Trimmed a second time because dropping trailing line breaks can expose spaces that stood
    // before them.
    text = TrimSpaces(text);
    const QStringList lines = text.split('\n');
    // Name, street and city line are all required; fewer lines give nothing.
    if (lines.size() < 3) return std::nullopt;

    UspsAddress a;
    a.firm = lines.front();
    a.middle = lines.mid(1, lines.size() - 3).join(kCrLf);
    a.street = lines[lines.size() - 2];
    QString cityLine = lines.back();
    while (cityLine.contains(QStringLiteral("  ")))
        cityLine.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QStringList words = cityLine.split(' ', Qt::SkipEmptyParts);
    // Example: "Anytown,  ST 12345" splits into "Anytown,", "ST", "12345", so ZIP is 12345, state
    // ST, and city "Anytown," with its comma.
    if (words.size() >= 3) {
        a.zip = words.back();
        a.state = words[words.size() - 2];
        a.city = words.mid(0, words.size() - 2).join(' ');
    } else if (words.size() == 2) {
        // "Anytown 12345" names no state; "Anytown ST" no ZIP.
        a.city = words[0];
        (IsZipWord(words[1]) ? a.zip : a.state) = words[1];
    } else if (words.size() == 1) {
        // A single word is taken as the ZIP, as the non-standard-address tip tells users to enter.
        a.zip = words[0];
    }
    return a;
}

QString CheckedAddress(const UspsAddress& address, const QString& corrected) {
    QString text = address.firm + kCrLf;
    // Middle lines are added only when present, so no empty line appears between name and street.
    if (!address.middle.isEmpty()) text += address.middle + kCrLf;
    // Capitalized after joining, so the name and middle lines are capitalized too.
    return platform::ToUpperAnsi(text + corrected);
}

QString CorrectedLines(const QString& address2, const QString& address1, const QString& city,
                       const QString& state, const QString& zip5, const QString& zip4) {
    QString street = address2;
    // address2 comes first and address1 follows after a space, only when address1 is given.
    if (!address1.isEmpty()) street += ' ' + address1;
    // Two spaces come before the ZIP, and a hyphen only when zip4 is given: "Anytown", "ST",
    // "12345", "6789" gives "Anytown, ST  12345-6789".
    QString last = city + ", " + state + "  " + zip5;
    if (!zip4.isEmpty()) last += '-' + zip4;
    return street + kCrLf + last;
}

platform::Message NonStandardAddressMessage(const QString& addrDesc, const QString& address) {
    platform::Message m;
    m.title = "Cannot verify non-standard address";
    m.text = MessageHead(addrDesc, address) +
             "Address must be at least 3-lines long, consisting of:" + kCrLf + kCrLf + "Name" + kCrLf +
             "Street Address/PO Box" + kCrLf + "City, ST ZIP" + kCrLf + kCrLf +
             "Tip: If you know the City and State but not the ZIP, try using 00000 for the ZIP. "
             "If you know the ZIP but don't know the City and State, enter only the ZIP on the last line.";
    m.icon = platform::MsgIcon::Information;
    return m;
}

platform::Message UnableToVerifyMessage(const QString& addrDesc, const QString& address,
                                        const QString& error) {
    platform::Message m;
    m.title = "Unable to verify address";
    m.text = MessageHead(addrDesc, address) + error;
    m.icon = platform::MsgIcon::Information;
    return m;
}

platform::Message TryAgainMessage(const QString& why) {
    platform::Message m;
    m.title = "USPS Web Tool not responding";
    m.text = why + kCrLf + kCrLf + "Try again?";
    // Retry and Cancel let the caller send the same request again.
    m.buttons = platform::MsgButtons::RetryCancel;
    m.icon = platform::MsgIcon::Question;
    return m;
}
