/*
 * Fills the client list from the tax program's files. Calculated returns come from the
 * fixed-record database, the print files or the e-file data, depending on the configured source.
 * The export list is read line by line, and federal and state filing addresses come from
 * fixed-record tables. Each loader clears the list, adds entries through a ClientCollector that
 * reports progress, and checks Aborted between records. It returns the caption and an optional
 * message. The filing-address loader also builds the jurisdiction filter list from the same
 * records it filters.
 */
#include "drake/ClientSources.h"

#include "address/AddressText.h"
#include "address/PostnetCode.h"
#include "app/HelpTopics.h"
#include "drake/CsmDatabase.h"
#include "drake/DrakeEF.h"
#include "drake/DrakeFile.h"
#include "drake/DrakePF.h"
#include "drake/ExportList.h"
#include "drake/FilingAddresses.h"
#include "drake/PrintFileText.h"
#include "platform/AnsiCodec.h"
#include "platform/PrintFileDecrypter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace drake {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The path and the advice each finish a sentence of the error text. topic takes one of the help
// topic constants that the loaders pass.
platform::Message UnreadableFile(const QString& path, const QString& advice, const QString& title,
                                 int topic) {
    return {"Unable to read file named: " + path + kCrLf + kCrLf +
                "Please make sure the 'Drake File Paths' are set properly and that you have " + advice,
            title,
            platform::MsgButtons::Ok,
            platform::MsgIcon::Error,
            1,
            topic};
}

// Ends the decryption helper of a scan however the load ends.
struct ScanEnd {
    // Held by reference, so a ScanEnd must not outlive the DrakeAccess it was built from.
    const DrakeAccess& access;
    ~ScanEnd() {
        if (access.decrypter) access.decrypter->EndScan();
    }
};

// "SMITH JOHN" -> "John, Smith": the last word first.
QString NameFromFirstLine(const QString& address) {
    // Only the first address line is used. A line with no space is passed to proper casing
    // unchanged.
    const QString line = address.section(kCrLf, 0, 0).trimmed();
    const qsizetype space = line.lastIndexOf(' ');
    const QString rearranged = space < 0 ? line : line.mid(space + 1) + ", " + line.left(space);
    return address::ToProperCase(rearranged, false);
}

// Read in slices of records, so that a large database needs no buffer of its
// own size and a stop takes effect at once.
void ReadCsmDatabase(QFile& file, const DrakeAccess& access, int ageLimitDays, ClientCollector& collector) {
    // Reads 512 records per call into one reused buffer.
    constexpr qint64 kSlice = 512;
    QByteArray slice(kSlice * kCsmRecordSize, Qt::Uninitialized);
    while (!collector.Aborted()) {
        const qint64 read = file.read(slice.data(), slice.size());
        const qint64 records = read > 0 ? read / kCsmRecordSize : 0; // a record cut short is skipped
        for (qint64 i = 0; i < records && !collector.Aborted(); ++i) {
            const CsmEntry entry = ReadCsmRecord(slice.constData() + i * kCsmRecordSize, access.today,
                                                 ageLimitDays, access.drakeCase);
            // Acceptance is decided by ReadCsmRecord from the date, age limit and case setting it
            // is given. Rejected records add nothing.
            if (!entry.accepted) continue;
            collector.Add(DrakeClient::Make(entry.displayName, entry.fullAddress,
                                            ClientBarcode(entry.zip, entry.fullAddress), IsTestTin(entry.tin),
                                            entry.displayName));
        }
        // A short read, including -1 on error, ends the loop. Only a full slice leads to another
        // read.
        if (read < slice.size()) return;
    }
}

// Field gives cleaned text for display and tests. Raw keeps the bytes unchanged for
// FormatReturnTypes.
QString Field(const char* record, FieldSpan span) {
    return CleanFixedText(platform::FromAnsi(record + span.offset, span.length));
}
QByteArray Raw(const char* record, FieldSpan span) { return QByteArray(record + span.offset, span.length); }

// Keeps the first position of each item and drops repeats, so the filter list has no duplicates.
void AddFilterItem(QStringList& items, const QString& item) {
    if (!items.contains(item)) items << item;
}

// For every layout except the oldest, the first return-type field, the forms field and the payment
// field are formatted together. The oldest layout joins its non-empty return-type codes with
// single spaces, e.g. "1040", "" and "1040X" give "1040 1040X".
QString ReturnTypesOf(const char* record, const FilingAddressLayout& layout, int year) {
    if (!layout.Oldest())
        return FormatReturnTypes(Raw(record, layout.returnTypes[0]), Raw(record, layout.forms),
                                 Raw(record, layout.payment), year);
    QString codes;
    for (const FieldSpan& span : layout.returnTypes) {
        const QString code = Field(record, span);
        if (!code.isEmpty()) codes += ' ' + code;
    }
    return codes.trimmed();
}

QString FilingAddressText(QStringList lines) {
    QString text = lines.join(kCrLf);
    // Each pass halves runs of CR LF pairs. For example, three empty fields in a row leave four
    // pairs, which become two and then one.
    for (int i = 0; i < 2; ++i) text.replace(kCrLf + kCrLf, kCrLf);
    // Every period is removed, in the city line as well.
    return text.remove('.');
}

void AddFilingAddress(ClientCollector& collector, const QString& caption, const QString& address,
                      const QString& zip) {
    // Captions over 50 characters are cut to 47 plus "...", which makes 50. The full caption is
    // still passed as the last argument.
    const QString display = caption.size() <= 50 ? caption : caption.left(47) + "...";
    collector.Add(DrakeClient::Make(display, address, ZipFromAddress(zip), false, caption));
}

QString WithTypes(const QString& code, const QString& types) {
    return types.isEmpty() ? code : code + ' ' + types;
}

// Each whole record with its code (the first three characters) and city,
// until the user stops the search.
template <typename Visit>
void ForEachFilingRecord(const QByteArray& data, const FilingAddressLayout& layout,
                         ClientCollector& collector, Visit visit) {
    // A partial record at the end of the table is ignored.
    const qsizetype count = data.size() / layout.recordSize;
    for (qsizetype i = 0; i < count && !collector.Aborted(); ++i) {
        const char* record = data.constData() + i * layout.recordSize;
        visit(record, Field(record, {0, 3}), Field(record, layout.city));
    }
}

QString CityLine(const char* record, const FilingAddressLayout& layout, const QString& city) {
    return city + ", " + Field(record, layout.state) + "  " + Field(record, layout.zip);
}

void ReadFederalAddresses(const QByteArray& data, const FilingAddressLayout& layout, int year,
                          const QString& filter, QStringList& filterItems, ClientCollector& collector) {
    ForEachFilingRecord(
        data, layout, collector, [&](const char* record, const QString& code, const QString& city) {
            // Federal records need a code. Layouts other than the oldest also need a city.
            if (code.isEmpty() || (!layout.Oldest() && city.isEmpty())) return;
            const QString description = Field(record, layout.description);
            // Every two-letter word of the description becomes a filter item before the filter is
            // applied, so the list offers choices that the current filter hides.
            for (const QString& word : description.split(' ', Qt::SkipEmptyParts))
                if (word.size() == 2) AddFilterItem(filterItems, word);
            // An empty filter or "FD" lists every federal record; any other filter must appear in
            // the description.
            if (!filter.isEmpty() && filter != QLatin1String("FD") && !description.contains(filter)) return;
            const QString address =
                FilingAddressText({Field(record, layout.line1), Field(record, layout.line2),
                                   Field(record, layout.line3), CityLine(record, layout, city)});
            QString caption = WithTypes(code, ReturnTypesOf(record, layout, year));
            if (!description.isEmpty()) caption += " [" + description + "]";
            AddFilingAddress(collector, caption, address, Field(record, layout.zip));
        });
}

void ReadStateAddresses(const QByteArray& data, const FilingAddressLayout& layout, int year,
                        const QString& filter, QStringList& filterItems, ClientCollector& collector) {
    ForEachFilingRecord(
        data, layout, collector, [&](const char* record, const QString& code, const QString& city) {
            // State records need a code of exactly two characters and a city. The code itself is
            // the filter item, and a non-empty filter must equal it exactly.
            if (code.size() != 2 || city.isEmpty()) return;
            AddFilterItem(filterItems, code);
            if (!filter.isEmpty() && code != filter) return;
            const QString line2 = Field(record, layout.line2);
            const QString description = Field(record, layout.description);
            // Unlike federal records, the state description becomes an address line of its own,
            // between line2 and line3.
            const QString address =
                FilingAddressText({Field(record, layout.line1), line2, description,
                                   Field(record, layout.line3), CityLine(record, layout, city)});
            QString caption = WithTypes(code, ReturnTypesOf(record, layout, year));
            // Only VA records show the description in the caption. Only FL records show line2
            // there, and only when it mentions PROPERTY or COUNTY.
            if (code == QLatin1String("VA") && !description.isEmpty()) caption += " [" + description + "]";
            if (code == QLatin1String("FL") &&
                (line2.contains(QLatin1String("PROPERTY"), Qt::CaseInsensitive) ||
                 line2.contains(QLatin1String("COUNTY"), Qt::CaseInsensitive)))
                caption += " [" + line2 + "]";
            AddFilingAddress(collector, caption, address, Field(record, layout.zip));
        });
}

} // namespace

EncryptedSkips ScanPrintFiles(const DrakeAccess& access, int ageLimitDays, ClientCollector& collector) {
    // Without a '#' in the print-file directory setting, nothing is scanned and no skipped files
    // are reported.
    if (!access.locations.PfDir().contains('#')) return {};
    const QString folder = access.Local(access.locations.PrintFileFolder());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
    PrintFileReader reader(access);
    const int year = access.locations.Year();
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        if (collector.Aborted()) break;
        if (file.fileName().endsWith(QLatin1String(".UNC"), Qt::CaseInsensitive)) continue;
        // Besides .UNC files, any file whose last change falls outside the age limit is passed
        // over.
        if (!WithinAge(file.lastModified().date(), access.today, ageLimitDays)) continue;
        const PrintFileClient client = reader.ReadPrintFileClient(file.filePath());
        if (client.found) {
            // A blank client name falls back to the first line of the address, rearranged.
            const QString name =
                client.name.trimmed().isEmpty() ? NameFromFirstLine(client.address) : client.name;
            collector.Add(DrakeClient::Make(name, client.address, ZipFromAddress(client.address),
                                            IsTestTin(TinFromPrintFileName(file.fileName(), year)), name));
        }
        // Read for every file, even when no client was found in it. The call takes no path, so it
        // works from the reader state left by the ReadPrintFileClient call just above; the two
        // calls must stay paired per file.
        const PrintFileRecipients recipients = reader.ReadPrintFileRecipients();
        for (qsizetype i = 0; i < recipients.names.size() && !collector.Aborted(); ++i) {
            // A record without a name gives no entry: it would be a blank line of the list.
            if (recipients.names[i].isEmpty()) continue;
            collector.Add(DrakeClient::Make(recipients.names[i], recipients.addresses[i],
                                            ZipFromAddress(recipients.addresses[i]), false,
                                            recipients.names[i]));
        }
    }
    // The reader's skip count covers all files scanned in this call.
    return reader.Skipped();
}

platform::Message EncryptedSkipsMessage(const EncryptedSkips& skips) {
    return platform::MakeMessage("Encrypted Files Skipped", EncryptedSkipsText(skips),
                                 platform::MsgIcon::Exclamation);
}

QString SourceCaption(ListSource source, int year) {
    const QString yearText = QString::number(year);
    switch (source) {
    case ListSource::ExportList:
        // The year is named only from 2007. For example, 2006 gives "Select Drake Tax Client from
        // Export List".
        return "Select Drake Tax Client from " + (year >= 2007 ? yearText + " " : QString()) + "Export List";
    case ListSource::FilingAddresses: return "Select from " + yearText + " Federal/State Filing Addresses";
    // CalculatedReturns, and any other value, take this caption.
    default: return "Select Drake Tax Client from " + yearText + " Calculated Returns";
    }
}

LoadResult LoadCalculatedReturns(const DrakeAccess& access, int ageLimitDays, DrakeClientList& list,
                                 const LoadProgress& progress) {
    list.Clear();
    // Built before any scan, so its destructor ends the decrypter's scan on every path out of this
    // function.
    const ScanEnd scanEnd{access};
    const int year = access.locations.Year();
    LoadResult result{SourceCaption(ListSource::CalculatedReturns, year), {}};
    ClientCollector collector(list, progress);
    EncryptedSkips skipped;
    switch (access.locations.CalculatedReturnsSource()) {
    case ReturnsSource::PrintFiles: skipped = ScanPrintFiles(access, ageLimitDays, collector); break;
    case ReturnsSource::CsmDatabase: {
        const QString path = access.Local(access.locations.CsmDatabasePath());
        const QFileInfo info(path);
        // A database that is missing, unset or empty falls back to the print files. One that
        // exists but cannot be opened gives an error message and no entries.
        if (path.isEmpty() || !info.exists() || info.size() == 0) {
            skipped = ScanPrintFiles(access, ageLimitDays, collector);
            break;
        }
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            result.message = UnreadableFile(path,
                                            "calculated at least one return in the " + QString::number(year) +
                                                " Drake Tax program.",
                                            "Error Reading CSM Database", help::kDrakeReturns);
            break;
        }
        ReadCsmDatabase(file, access, ageLimitDays, collector);
        break;
    }
    case ReturnsSource::EfileData:
        skipped = ScanEfileData(access, ageLimitDays, collector);
        // E-file entries show their trimmed display name. The list is indexed from 1 to Count.
        for (int n = 1; n <= list.Count(); ++n) list[n].ListText = list[n].record.DisplayName().trimmed();
        break;
    }
    // An encrypted-skips message replaces any message set above.
    if (skipped.count > 0) result.message = EncryptedSkipsMessage(skipped);
    return result;
}

LoadResult LoadExportList(const DrakeAccess& access, DrakeClientList& list, const LoadProgress& progress) {
    list.Clear();
    const int year = access.locations.Year();
    LoadResult result{SourceCaption(ListSource::ExportList, year), {}};
    const QString path = access.Local(access.locations.ExportListPath());
    // On failure an empty local path is reported as the configured path, so the message still
    // names a file.
    const std::optional<QByteArray> data = ReadDrakeFile(path, kMaxTableBytes);
    if (!data) {
        result.message = UnreadableFile(path.isEmpty() ? access.locations.ExportListPath() : path,
                                        "performed the Client Export from the Drake Tax program.",
                                        "Error Reading Export List", help::kDrakeExportList);
        return result;
    }
    // The first line sets the columns and is then also passed to ReadExportLine. Its accepted flag
    // decides whether that line adds an entry.
    const QStringList lines = platform::FromAnsi(*data).split(kCrLf);
    const ExportColumns columns = ExportColumnsFromHeader(lines.value(0));
    ClientCollector collector(list, progress);
    for (const QString& line : lines) {
        if (collector.Aborted()) break;
        const ExportEntry entry = ReadExportLine(line, columns, access.drakeCase);
        if (!entry.accepted) continue;
        collector.Add(DrakeClient::Make(entry.displayName, entry.fullAddress,
                                        ClientBarcode(entry.zip, entry.fullAddress), IsTestTin(entry.tin),
                                        entry.displayName));
    }
    return result;
}

FilingAddressLoad LoadFilingAddresses(const DrakeAccess& access, const QString& savedFilter,
                                      DrakeClientList& list, const LoadProgress& progress) {
    list.Clear();
    const int year = access.locations.Year();
    const QString yearText = QString::number(year);
    FilingAddressLoad result;
    result.caption = SourceCaption(ListSource::FilingAddresses, year);
    const auto layout = FilingAddressLayoutFor(year);
    if (!layout) {
        // Years from 2005 without a layout are reported as in development; earlier years are
        // reported as not available.
        if (year >= 2005)
            result.message = platform::Message{
                "The filing address feature for tax year " + yearText + " is not yet available.",
                "In Development", platform::MsgButtons::Ok, platform::MsgIcon::Information};
        else
            result.message =
                platform::Message{"Filing Addresses for tax year " + yearText + " are not available.",
                                  "Sorry", platform::MsgButtons::Ok, platform::MsgIcon::Information};
        return result;
    }
    // The list starts with the empty "all" item, then the saved filter, then "FD". Duplicates are
    // dropped, so an empty saved filter adds nothing and "FD" then sits at index 1.
    result.filterItems = QStringList{QString()};
    AddFilterItem(result.filterItems, savedFilter);
    AddFilterItem(result.filterItems, QStringLiteral("FD"));
    ClientCollector collector(list, progress);
    // A table that cannot be read lists nothing.
    const auto table = [&](const QString& path) {
        return ReadDrakeFile(access.Local(path), kMaxTableBytes).value_or(QByteArray());
    };
    // A table that cannot be read gives empty data and so no records. State records are read only
    // when the federal pass was not stopped.
    ReadFederalAddresses(table(access.locations.FederalAddressesPath()), *layout, year, savedFilter,
                         result.filterItems, collector);
    if (!collector.Aborted())
        ReadStateAddresses(table(access.locations.StateAddressesPath()), *layout, year, savedFilter,
                           result.filterItems, collector);
    // An empty saved filter selects index 0. Otherwise the first item that begins with it is
    // selected, e.g. items "", "TX", "FD" with saved filter "TX" select index 1.
    for (int i = 0; i < result.filterItems.size(); ++i)
        if (savedFilter.isEmpty() || result.filterItems[i].startsWith(savedFilter)) {
            result.filterIndex = i;
            break;
        }
    return result;
}

} // namespace drake
