/*
 * Reads the address data out of Drake e-file text and turns it into client list entries.
 * EfileReader reads a file through its PrintFileTextReader. ClientFromText extracts the filer's
 * name and address and keeps the text in m_text, where ReadEfileRecipient then looks up K-1 forms
 * by number, so recipients come from the file read last. AddEfileClients and EfileAddressList call
 * these in that order and stop at the first recipient number not found. ScanEfileData walks the
 * e-file folder tree, feeds each recent matching file to one reader and returns the encrypted
 * files it skipped.
 */
#include "drake/DrakeEF.h"

#include "address/AddressText.h"
#include "drake/DrakeClient.h"
#include "drake/PrintFileText.h"
#include "platform/AnsiCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace drake {
namespace {

using address::ApplyDrakeCase;
using address::ToProperCase;

const QString kLineBreak = QStringLiteral("\r\n");

// The text after the key up to the next line break, trimmed; keys ignore case.
QString ValueAfter(const QString& text, const QString& key, qsizetype from = 0, qsizetype to = -1) {
    // Only the key's first match from `from` onward is used, and it must end at or before `to`.
    // Example: in "Set City=Reno\r\nSet State=NV", the key "Set City=" gives "Reno", cut at the
    // line break, or at `to` when no break comes first.
    if (to < 0) to = text.size();
    const qsizetype at = text.indexOf(key, from, Qt::CaseInsensitive);
    if (at < 0 || at + key.size() > to) return {};
    const qsizetype start = at + key.size();
    qsizetype end = text.indexOf(kLineBreak, start);
    if (end < 0 || end > to) end = to;
    return text.mid(start, end - start).trimmed();
}

// The first of the keys that gives a value.
QString FirstValue(const QString& text, std::initializer_list<const char*> keys, qsizetype from,
                   qsizetype to) {
    // Keys are tried in the order given, so the current key name wins over the older one when both
    // carry a value.
    for (const char* key : keys) {
        const QString value = ValueAfter(text, QLatin1String(key), from, to);
        if (!value.isEmpty()) return value;
    }
    return {};
}

struct FilerAddress {
    QString street, city, state, zip, country;
};

FilerAddress ReadFilerGroup(const QString& text) {
    FilerAddress filer;
    const qsizetype start = text.indexOf(QLatin1String("AddGroup Filer"), 0, Qt::CaseInsensitive);
    // With no Filer group, every field stays empty and the caller falls back to the posted values.
    if (start < 0) return filer;
    qsizetype end = text.indexOf(QLatin1String("EndGroup Filer"), start, Qt::CaseInsensitive);
    if (end < 0) end = text.size();
    const qsizetype us = text.indexOf(QLatin1String("AddGroup USAddress"), start, Qt::CaseInsensitive);
    const qsizetype foreign =
        text.indexOf(QLatin1String("AddGroup ForeignAddress"), start, Qt::CaseInsensitive);
    // A US address group inside the filer group is used before a foreign one. Both searches start
    // at the filer group but count only before its EndGroup marker, or before the end of the text
    // when that marker is missing.
    if (us >= 0 && us < end) {
        filer.street = FirstValue(text, {"Set AddressLine1Txt=", "Set AddressLine1="}, us, end);
        filer.city = FirstValue(text, {"Set CityNm=", "Set City="}, us, end);
        filer.state = FirstValue(text, {"Set StateAbbreviationCd=", "Set State="}, us, end);
        filer.zip = FirstValue(text, {"Set ZIPCd=", "Set ZipCode="}, us, end);
    } else if (foreign >= 0 && foreign < end) {
        filer.street = FirstValue(text, {"Set AddressLine1Txt=", "Set AddressLine1="}, foreign, end);
        filer.city = FirstValue(text, {"Set CityNm=", "Set City="}, foreign, end);
        filer.state = FirstValue(text, {"Set ProvinceOrStateNm=", "Set ProvinceOrState="}, foreign, end);
        filer.zip = FirstValue(text, {"Set ForeignPostalCd=", "Set PostalCode="}, foreign, end);
        const QString code = FirstValue(text, {"Set CountryCd=", "Set Country="}, foreign, end);
        // Only foreign addresses get a country, given as the upper-cased name for the code.
        if (!code.isEmpty()) filer.country = address::CountryNameFromCode(code).toUpper();
    }
    return filer;
}

bool IsUpperCase(const QString& text) { return text == text.toUpper(); }

struct K1Keys {
    const char* form;
    const char* group;
    const char* name;
    const char* secondName; // nullptr: none
    const char* careOf;     // nullptr: none
    const char* street;
    const char* city;
    const char* state;
    const char* zip;
    const char* province;
    const char* country;
    const char* postalCode;
};

// Schema years 2012 and 2013 use the older key names; 2012 has no
// fiduciary K-1 forms.
const K1Keys* K1KeysFor(const QString& kind, int schemaYear) {
    static const K1Keys current[] = {
        {"1065K_1", "AddGroup PartnerName", "BusinessNameLine1Txt", nullptr, nullptr, "AddressLine1Txt",
         "CityNm", "StateAbbreviationCd", "ZIPCd", "ProvinceOrStateNm", "CountryCd", "ForeignPostalCd"},
        {"1120SK1_", "AddGroup ShareholderName", "BusinessNameLine1Txt", nullptr, nullptr, "AddressLine1Txt",
         "CityNm", "StateAbbreviationCd", "ZIPCd", "ProvinceOrStateNm", "CountryCd", "ForeignPostalCd"},
        {"1041K1_0", "AddGroup BeneficiaryDetail", "BeneficiaryPersonNm", "BusinessNameLine1Txt",
         "InCareOfNm", "AddressLine1Txt", "CityNm", "StateAbbreviationCd", "ZIPCd", "ProvinceOrStateNm",
         "CountryCd", "ForeignPostalCd"},
    };
    static const K1Keys older[] = {
        {"1065K_1", "AddGroup PartnerName", "BusinessNameLine1", nullptr, nullptr, "AddressLine1", "City",
         "State", "ZIPCode", "ProvinceOrState", "Country", "PostalCode"},
        {"1120SK1_", "AddGroup ShareholderName", "BusinessNameLine1", nullptr, nullptr, "AddressLine1",
         "City", "StateAbbreviation", "ZIPCode", "ProvinceOrState", "Country", "PostalCode"},
        {"1041K1_0", "AddGroup BeneficiaryDetail", "BeneficiaryNm", nullptr, "InCareOf", "AddressLine1",
         "City", "State", "ZIPCode", "ProvinceOrState", "Country", "PostalCode"},
    };
    // Both tables list 1065, 1120S and 1041 in the same order, so the index chosen below is valid
    // for either.
    const bool old = schemaYear == 2012 || schemaYear == 2013;
    const K1Keys* table = old ? older : current;
    if (kind == QLatin1String("1065")) return &table[0];
    if (kind == QLatin1String("1120")) return &table[1];
    // Gives nullptr for any other return kind and for a 1041 under schema 2012; the caller then
    // finds no recipient.
    if (kind == QLatin1String("1041")) return schemaYear == 2012 ? nullptr : &table[2];
    return nullptr;
}

QString SetValue(const QString& text, const char* key, qsizetype from, qsizetype to) {
    // A null key, such as a missing second name or care-of, gives an empty value, so callers need
    // no separate check.
    if (!key) return {};
    return ValueAfter(text, QStringLiteral("Set ") + QLatin1String(key) + '=', from, to);
}

} // namespace

QString EfileAddressText(const QString& nameLine, const QString& careOf, const QString& street,
                         const QString& city, const QString& state, const QString& zip,
                         const QString& country, int drakeCase) {
    QStringList lines{nameLine};
    if (!careOf.isEmpty()) lines << careOf;
    lines << street;
    // The case option covers the name, care-of, street and "City, ST  " parts, but not the ZIP,
    // which is appended after it.
    QString text =
        ApplyDrakeCase(lines.join(kLineBreak) + kLineBreak + city + ", " + state + "  ", drakeCase) + zip;
    if (!country.isEmpty()) text += kLineBreak + ApplyDrakeCase(country, drakeCase);
    return text;
}

EfileClient EfileReader::ClientFromText(const QString& text) {
    // The text is stored before any check, so even an empty or rejected text replaces the one that
    // recipients are read from.
    m_text = text;
    EfileClient client;
    if (text.isEmpty()) return client;
    // Posted values are searched from the last BeginPostingData marker, or from the start when
    // there is none.
    const qsizetype posting = text.lastIndexOf(QLatin1String("BeginPostingData"), -1, Qt::CaseInsensitive);
    const qsizetype from = posting < 0 ? 0 : posting;
    auto post = [&](const char* key) {
        // A posted key counts only at the start of a tab-indented line.
        return ValueAfter(text, QStringLiteral("\r\n\tPost ") + QLatin1String(key) + '=', from);
    };
    const QString tin = post("SSN");
    // Without an SSN the client is not found, and nothing else is read.
    if (tin.isEmpty()) return client;
    client.testReturn = tin.mid(3, 2) == QLatin1String("00");
    client.nameLine = ValueAfter(text, QStringLiteral("BeginManifest\r\n\tName="));
    // Example: "SMITH , JOHN" becomes "SMITH, JOHN".
    client.listName = post("Name").replace(QLatin1String(" ,"), QLatin1String(","));
    client.careOf = post("Addr1");
    if (client.careOf.startsWith('%')) {
        // Drake writes "%JANE DOE" as well as "% Jane Doe"; either way one
        // space follows "C/O".
        const QString prefix = IsUpperCase(client.careOf) ? QStringLiteral("C/O") : QStringLiteral("c/o");
        const QString name = client.careOf.mid(1).trimmed();
        // Example: "%JANE DOE" becomes "C/O JANE DOE", "% Jane Doe" becomes "c/o Jane Doe", and a
        // lone "%" becomes just the prefix.
        client.careOf = name.isEmpty() ? prefix : prefix + ' ' + name;
    }
    client.street = post("Addr2");
    const FilerAddress filer = ReadFilerGroup(text);
    // The filer group's street replaces the posted one only when it is longer. City, state and
    // ZIP, by contrast, take any non-empty filer value.
    if (filer.street.size() > client.street.size()) client.street = filer.street;
    const qsizetype doubled = client.street.indexOf(QLatin1String(" STE STE "));
    // Example: "12 MAIN ST STE STE 4" becomes "12 MAIN ST STE 4". Only the first doubling is
    // replaced.
    if (doubled >= 0) client.street.replace(doubled, 9, QStringLiteral(" STE "));
    client.city = filer.city.isEmpty() ? post("City") : filer.city;
    client.state = filer.state.isEmpty() ? post("STATE") : filer.state;
    client.zip = filer.zip.isEmpty() ? post("Zip") : filer.zip;
    // The country comes only from a foreign filer group, so a non-empty country marks a foreign
    // address and keeps the ZIP below without a hyphen.
    client.country = filer.country;
    // A ZIP+4 written without its hyphen; one that has it is left alone.
    if (client.zip.size() > 5 && client.country.isEmpty() && client.zip[5] != '-')
        client.zip = client.zip.left(5) + '-' + client.zip.mid(5);
    // Found needs an SSN plus at least one of care-of, street, city or state; a ZIP alone is not
    // enough.
    client.found = !client.careOf.isEmpty() || !client.street.isEmpty() || !client.city.isEmpty() ||
                   !client.state.isEmpty();
    return client;
}

EfileClient EfileReader::ReadEfileClient(const QString& localPath) {
    return ClientFromText(platform::FromAnsi(m_files.Read(localPath, "BeginProduct")));
}

EfileRecipient EfileReader::ReadEfileRecipient(int n) const {
    EfileRecipient recipient;
    const QString& text = m_text;
    const qsizetype version = text.indexOf(QLatin1String("Attribute returnVersion="), 0, Qt::CaseInsensitive);
    // Without a return version attribute, or for n outside 1 to 999, no recipient is found. 999 is
    // the largest number the three-digit form suffix below can hold.
    if (version < 0 || n < 1 || n > 999) return recipient;
    // The four characters after the 24-character key are the schema year; 2012 or 2013 selects the
    // older key names. A non-number gives 0 and so the current names.
    const int schemaYear = text.mid(version + 24, 4).toInt();
    const K1Keys* keys = K1KeysFor(text.mid(17, 4), schemaYear);
    if (!keys) return recipient;
    // Example: n 7 on a 1065 return gives the form "1065K_1007", which is matched by its AddForm
    // and EndForm lines.
    const QString number = QString::number(n).rightJustified(3, '0');
    const QString form = QLatin1String(keys->form) + number;
    const qsizetype start = text.indexOf(QStringLiteral("AddForm ") + form, 0, Qt::CaseInsensitive);
    if (start < 0) return recipient;
    const qsizetype end = text.indexOf(QStringLiteral("EndForm ") + form, start, Qt::CaseInsensitive);
    if (end < 0) return recipient;
    const qsizetype group = text.indexOf(QLatin1String(keys->group), start, Qt::CaseInsensitive);
    // The recipient group must start inside the form. All keys are then searched only between the
    // group and the form's end.
    if (group < 0 || group > end) return recipient;
    recipient.name = SetValue(text, keys->name, group, end);
    // A 1041 under the current names falls back to the business name when the person name is
    // empty.
    if (recipient.name.isEmpty()) recipient.name = SetValue(text, keys->secondName, group, end);
    recipient.careOf = SetValue(text, keys->careOf, group, end);
    recipient.street = SetValue(text, keys->street, group, end);
    recipient.city = SetValue(text, keys->city, group, end);
    // Name, street and city are required. A form missing any of them is not found, which also ends
    // the caller's loop before any later forms.
    if (recipient.name.isEmpty() || recipient.street.isEmpty() || recipient.city.isEmpty()) return recipient;
    recipient.state = SetValue(text, keys->state, group, end);
    if (recipient.state.isEmpty()) recipient.state = SetValue(text, keys->province, group, end);
    recipient.zip = SetValue(text, keys->zip, group, end);
    if (recipient.zip.isEmpty()) recipient.zip = SetValue(text, keys->postalCode, group, end);
    const QString country = SetValue(text, keys->country, group, end);
    // Recipient country names keep the case given by CountryNameFromCode, while the filer's is
    // upper-cased.
    if (!country.isEmpty()) recipient.country = address::CountryNameFromCode(country);
    recipient.found = true;
    return recipient;
}

void EfileReader::AddEfileClients(const QString& localPath, ClientCollector& collector) {
    // An aborted load adds nothing more, not even the client of this file.
    if (collector.Aborted()) return;
    const EfileClient client = ReadEfileClient(localPath);
    if (!client.found) return;
    const int drakeCase = m_access.drakeCase;
    const QString address = EfileAddressText(client.nameLine, client.careOf, client.street, client.city,
                                             client.state, client.zip, client.country, drakeCase);
    const QString display = ToProperCase(client.listName, false);
    collector.Add(
        DrakeClient::Make(display, address, ClientBarcode(client.zip, address), client.testReturn, display));
    // Each recipient is listed as the client's name, then " K1: " and the recipient's name, and it
    // shares the client's test-return flag. Numbering stops at the first form not found, so a gap
    // in the numbers ends the list.
    for (int n = 1;; ++n) {
        const EfileRecipient r = ReadEfileRecipient(n);
        if (!r.found) break;
        const QString text =
            EfileAddressText(r.name, r.careOf, r.street, r.city, r.state, r.zip, r.country, drakeCase);
        const QString name = ToProperCase(client.listName + " K1: " + r.name, false);
        collector.Add(DrakeClient::Make(name, text, ClientBarcode(r.zip, text), client.testReturn, name));
    }
}

QString EfileReader::EfileAddressList(const QString& localPath) {
    const EfileClient client = ReadEfileClient(localPath);
    if (!client.found) return {};
    const int drakeCase = m_access.drakeCase;
    QString list = EfileAddressText(client.nameLine, client.careOf, client.street, client.city, client.state,
                                    client.zip, client.country, drakeCase);
    for (int n = 1;; ++n) {
        const EfileRecipient r = ReadEfileRecipient(n);
        if (!r.found) break;
        // A form feed, character 12, separates the client's address from each recipient's.
        list += QChar(12) +
                EfileAddressText(r.name, r.careOf, r.street, r.city, r.state, r.zip, r.country, drakeCase);
    }
    return list;
}

EncryptedSkips ScanEfileData(const DrakeAccess& access, int ageLimitDays, ClientCollector& collector) {
    // An empty local path, as when the drive is not mapped, yields no entries and no skipped
    // files.
    const QString root = access.Local(access.locations.EfileDataFolder());
    if (root.isEmpty()) return {};
    // Example: tax year 2019 gives "*.E?9", which matches extensions of E, any one character, then
    // the last digit of the year.
    const QStringList patterns{QStringLiteral("*.E?") + access.locations.YearDigit()};
    EfileReader reader(access);
    QSet<QString> visited; // a folder reached twice through a link is read once
    std::function<void(const QString&, int)> walk = [&](const QString& folder, int depth) {
        // Canonical paths make a folder reached through a link count as already visited. A path
        // that cannot be resolved is skipped.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || visited.contains(canonical)) return;
        visited.insert(canonical);
        QDir dir(folder);
        const QFileInfoList files = dir.entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System,
                                                      QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            if (collector.Aborted()) return;
            // Files are filtered by their modification date, not by any date inside them.
            if (!WithinAge(file.lastModified().date(), access.today, ageLimitDays)) continue;
            reader.AddEfileClients(file.filePath(), collector);
        }
        // Depth 0 is the root, so files are read from the root and from at most two levels of
        // subfolders below it.
        if (depth >= 2 || collector.Aborted()) return;
        const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                        QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& sub : folders) {
            if (collector.Aborted()) return;
            walk(sub.filePath(), depth + 1);
        }
    };
    walk(root, 0);
    // Every file went through this one reader, so its skip list covers the whole walk.
    return reader.Skipped();
}

} // namespace drake
