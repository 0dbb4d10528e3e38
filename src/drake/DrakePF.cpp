/*
 * Pulls a client's name and address, and the K-1 recipients' names and addresses, out of the raw
 * 8-bit text of a print file. PrintFileClientFromText takes the name from the first 22 bytes, then
 * FindAddress chooses the reader for the address (bill, letter or statement) and the offset where
 * its text starts. RecipientsFromText reads the form kind and format version from fixed offsets
 * and looks up the key row for them. It then splits the text into records at each section marker
 * and decodes each record with ReadRecipient. PrintFileReader keeps the text of the file read by
 * ReadPrintFileClient, and ReadPrintFileRecipients takes it, so recipients always come from the
 * file read last.
 */
#include "drake/DrakePF.h"

#include "address/AddressText.h"
#include "drake/BillAddress.h"
#include "drake/DrakeClient.h"
#include "drake/K1KeyTable.h"
#include "drake/PrintFileText.h"
#include "platform/AnsiCodec.h"

namespace drake {
namespace {

using address::ApplyDrakeCase;
using address::HyphenateZip9;
using address::ToProperCase;

// The name fills the first 22 bytes; trimming drops the padding after it.
QString NameOf(const QByteArray& text) { return platform::FromAnsi(text.left(22)).trimmed(); }

enum class AddressKind { None, Bill, Letter, Statement };

// The reader that holds the client's address, and where its text starts.
AddressKind FindAddress(const QByteArray& text, int year, qsizetype& start) {
    // The marker before the address differs for files before 2013. The explicit size of 6 keeps
    // the embedded NUL bytes, which a plain C-string constructor would stop at.
    const QByteArray bill = year < 2013 ? QByteArray("\x04\x00"
                                                     "BILL",
                                                     6)
                                        : QByteArray("\x00\x00"
                                                     "BILL",
                                                     6);
    // Each occurrence of the marker is tried in turn, and the search resumes past it. The first
    // one that passes its year's test wins, and start then points just after it.
    for (qsizetype a = text.indexOf(bill); a >= 0; a = text.indexOf(bill, a + bill.size())) {
        start = a + bill.size();
        // Before 2008 the first marker is taken without further checks.
        if (year < 2008) return AddressKind::Bill;
        const qsizetype invoice = text.indexOf("Invoice Date:", start);
        // A bill needs "Invoice Date:" within 700 bytes of its marker. For a marker at 1000, an
        // invoice date at 1650 makes a bill; at 1750 it does not, and the next marker is tried.
        if (invoice >= 0 && invoice - a < 700) return AddressKind::Bill;
        if (year >= 2014) {
            const qsizetype letter = text.indexOf("LETTER  {\\rtf1", start);
            // From 2014 an RTF letter must begin within 50 bytes of the marker. From 2015, a
            // "Statement of Account" within 700 bytes turns that letter into a statement.
            if (letter >= 0 && letter - a < 50) {
                const qsizetype statement = year >= 2015 ? text.indexOf("Statement of Account", a) : -1;
                return statement >= 0 && statement - a < 700 ? AddressKind::Statement : AddressKind::Letter;
            }
        }
    }
    return AddressKind::None;
}

// present tells a key found in the record from a key that is absent; text can be empty in both
// cases.
struct Field {
    bool present = false;
    QString text;
};

// The field after its key: a length byte, the bytes to skip, the text with
// its NUL characters dropped. A field cut by the end of the record keeps
// what is there.
Field ReadField(const QByteArray& record, const K1Key& key, int keySize) {
    if (!key.Used()) return {};
    // The key is matched as little-endian bytes. A 3-byte key uses both bytes of a and only the
    // low byte of b, so a=0x1234, b=0x0056 is searched as 34 12 56.
    char bytes[4] = {char(key.a & 0xFF), char(key.a >> 8), char(key.b & 0xFF), char(key.b >> 8)};
    const qsizetype at = record.indexOf(QByteArray(bytes, keySize));
    if (at < 0) return {};
    const qsizetype lengthAt = at + keySize;
    // A key at the very end of the record counts as present, with empty text.
    if (lengthAt >= record.size()) return {true, {}};
    // The length is one unsigned byte, so a value holds at most 255 bytes. The skip bytes between
    // the length and the text are not counted in it.
    const int length = static_cast<unsigned char>(record[lengthAt]);
    QByteArray value = record.mid(lengthAt + 1 + key.skip, length);
    value.replace('\0', QByteArray());
    return {true, platform::FromAnsi(value)};
}

// Returns the display name (the prefix plus the proper-cased name) and the address lines. A record
// without a name gives an empty name and a lone CR LF.
std::pair<QString, QString> ReadRecipient(const QByteArray& record, const K1Row& row, int version,
                                          const QString& prefix, int drakeCase) {
    const int keySize = K1KeySize(version);
    const Field name = ReadField(record, row.name, keySize);
    if (name.text.isEmpty()) return {QString(), QStringLiteral("\r\n")};
    const QString name2 = ReadField(record, row.name2, keySize).text;
    const Field street1 = ReadField(record, row.street, keySize);
    // The second street key is read only when the first key is absent, not when it is present but
    // empty.
    const QString street = street1.present ? street1.text : ReadField(record, row.street2, keySize).text;
    QString city = ReadField(record, row.city, keySize).text;
    QString province;
    bool foreign = false;
    // Where a second city key holds a value, the first city key holds the province.
    const Field city2 = ReadField(record, row.city2, keySize);
    if (!city2.text.isEmpty()) {
        if (!city.isEmpty()) {
            province = city;
            foreign = true;
        }
        city = city2.text;
    }
    const QString state = ReadField(record, row.state, keySize).text;
    const QString zip = ReadField(record, row.zip, keySize).text;
    // An empty province field, which domestic records carry too, makes no
    // record foreign.
    const Field provinceField = ReadField(record, row.province, keySize);
    if (!provinceField.text.isEmpty()) {
        foreign = true;
        province = provinceField.text;
    }
    QString country = ReadField(record, row.country, keySize).text;
    // A foreign record without a country takes its code from the state field; that code is then
    // turned into a country name.
    if (foreign && country.isEmpty()) country = state;
    if (foreign && !country.isEmpty()) country = address::CountryNameFromCode(country.trimmed());

    QStringList lines{name.text};
    if (!name2.isEmpty()) lines << name2;
    if (!street.isEmpty()) lines << street;
    // Domestic records give e.g. "AUSTIN, TX"; foreign ones give "TORONTO, ON, CANADA".
    QString cityLine = city;
    if (foreign) {
        if (!province.isEmpty()) cityLine += ", " + province;
        if (!country.isEmpty()) cityLine += ", " + country;
    } else if (!state.isEmpty()) {
        cityLine += ", " + state;
    }
    lines << cityLine;
    // The ZIP is appended after the case option and upper-cased, so letters in a postal code stay
    // capitals whatever the option.
    QString text = ApplyDrakeCase(address::CollapseSpaces(lines.join(QLatin1String("\r\n"))), drakeCase);
    if (!zip.isEmpty()) text += ' ' + zip.toUpper();
    HyphenateZip9(text);
    // The name is proper-cased from the raw field; the case option applies only to the address.
    return {ToProperCase(prefix + name.text, false), text};
}

} // namespace

PrintFileClient PrintFileClientFromText(const QByteArray& text, int year, int drakeCase) {
    PrintFileClient client;
    client.name = ToProperCase(NameOf(text).toUpper(), false);
    qsizetype start = 0;
    QString found;
    // Each reader gets the text from just after the chosen marker.
    switch (FindAddress(text, year, start)) {
    case AddressKind::None: return client;
    case AddressKind::Bill: found = ReadBillAddress(text.mid(start), year); break;
    case AddressKind::Letter: found = ReadLetterAddress(text.mid(start), year); break;
    case AddressKind::Statement: found = ReadStatementAddress(text.mid(start), year); break;
    }
    // Without an address the client still carries its name, with found left false.
    if (found.isEmpty()) return client;
    found = ApplyDrakeCase(found, drakeCase);
    HyphenateZip9(found);
    client.address = found;
    client.found = !found.isEmpty();
    return client;
}

PrintFileRecipients RecipientsFromText(const QByteArray& text, int drakeCase) {
    PrintFileRecipients result;
    // The text must reach at least byte 37: the kind sits at 32–34 and the version at 35–36.
    if (text.size() <= 36) return result;
    const QByteArray kind = text.mid(32, 3);
    K1Form form;
    // For example, bytes "PTR13" at offset 32 give a partnership of version 13, which uses 4-byte
    // keys.
    if (kind == "PTR")
        form = K1Form::Partnership;
    else if (kind == "SBS")
        form = K1Form::SCorporation;
    else if (kind == "FID")
        form = K1Form::Fiduciary;
    else
        return result;
    const QByteArray versionText = text.mid(35, 2);
    if (versionText.size() != 2 || !std::isdigit(uchar(versionText[0])) ||
        !std::isdigit(uchar(versionText[1])))
        return result;
    const int version = versionText.toInt();
    const K1Row* row = FindK1Row(version, form);
    if (!row) return result;

    // The section is searched with a leading NUL, so only a match preceded by a NUL byte starts a
    // record.
    const QByteArray section =
        QByteArray(1, '\0') + QByteArray(row->section.data(), qsizetype(row->section.size()));
    const QByteArray endMarker(row->endMarker.data(), qsizetype(row->endMarker.size()));
    qsizetype at = text.indexOf(section);
    if (at < 0) return result;
    result.found = true;
    const QString prefix = NameOf(text) + " K1: ";
    // Each record adds one name and one address, which keeps the two lists in step.
    while (at >= 0) {
        const qsizetype from = at + section.size();
        const qsizetype next = text.indexOf(section, from);
        // A record runs up to the next section marker, or to the end of the text.
        QByteArray record = text.mid(from, next < 0 ? -1 : next - from);
        const qsizetype end = endMarker.isEmpty() ? -1 : record.indexOf(endMarker);
        // A found end marker keeps the record up to and including the marker's first byte. Without
        // one, the record is cut to 1500 bytes.
        record = end >= 0 ? record.left(end + 1) : record.left(1500);
        const auto [name, address] = ReadRecipient(record, *row, version, prefix, drakeCase);
        result.names << name;
        result.addresses << address;
        at = next;
    }
    return result;
}

PrintFileClient PrintFileReader::ReadPrintFileClient(const QString& localPath) {
    // The text is kept for ReadPrintFileRecipients; a file that cannot be read leaves it empty.
    m_kept = m_files.Read(localPath);
    return PrintFileClientFromText(m_kept, m_access.locations.Year(), m_access.drakeCase);
}

PrintFileRecipients PrintFileReader::ReadPrintFileRecipients() {
    // exchange empties the kept text, so a second call finds no K-1 section.
    const QByteArray text = std::exchange(m_kept, QByteArray());
    return RecipientsFromText(text, m_access.drakeCase);
}

} // namespace drake
