#pragma once
// One entry of the Drake client list, the list itself, what every loader
// needs to reach Drake's files, and how a loader reports progress.
#include "address/AddressRecord.h"
#include "drake/DrakeLocations.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace platform {
class DriveMap;
class PrintFileDecrypter;
} // namespace platform

namespace drake {

struct DrakeClient {
    AddressRecord record; // the five fields of an address database entry
    QString ListText;     // the untruncated caption, searched by the list filter

    static DrakeClient Make(const QString& displayName, const QString& fullAddress, const QString& barcode,
                            bool testReturn, const QString& listText);
};

// Entries numbered from 1; entry 0 stays empty.
class DrakeClientList {
public:
    DrakeClientList() { Clear(); }
    void Clear() { m_entries.assign(1, DrakeClient{}); }
    void Append(DrakeClient client) { m_entries.push_back(std::move(client)); }
    int Count() const { return int(m_entries.size()) - 1; }
    DrakeClient& operator[](int n) { return m_entries[size_t(n)]; }
    const DrakeClient& operator[](int n) const { return m_entries[size_t(n)]; }

private:
    std::vector<DrakeClient> m_entries;
};

// The screen's side of a load: the count after each appended entry, and the
// flag it sets when the user stops the load.
struct LoadProgress {
    std::function<void(int count)> loadingCount;
    const bool* abortLoading = nullptr;
    bool Aborted() const { return abortLoading && *abortLoading; }
};

// Appends entries and reports each one.
class ClientCollector {
public:
    ClientCollector(DrakeClientList& list, const LoadProgress& progress)
        : m_list(list), m_progress(progress) {}
    void Add(DrakeClient client);
    bool Aborted() const { return m_progress.Aborted(); }

private:
    DrakeClientList& m_list;
    LoadProgress m_progress;
};

// Everything a reader needs to find and read Drake's files.
struct DrakeAccess {
    DrakeLocations locations;
    const platform::DriveMap* drives = nullptr;
    platform::PrintFileDecrypter* decrypter = nullptr; // none: encrypted files are unreadable
    int drakeCase = 0;
    QDate today = QDate::currentDate();

    // The local path of a Drake path; empty when its drive is not mapped.
    QString Local(const QString& drakePath) const;
};

// The kinds of list; the settings and the screen store them as numbers.
enum class ListSource { CalculatedReturns, ExportList, FilingAddresses };
// 1 the export list, 2 the filing addresses, anything else calculated returns.
ListSource ListSourceFromNumber(int number);

// The barcode of an entry: from the ZIP text, else from the whole address.
QString ClientBarcode(const QString& zip, const QString& address);
// An SSN whose group digits are 00 belongs to a test return.
bool IsTestTin(const QString& tin);
// Whole days from the date to today are at most the limit.
bool WithinAge(const QDate& date, const QDate& today, int ageLimitDays);

} // namespace drake
