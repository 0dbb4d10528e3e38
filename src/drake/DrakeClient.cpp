/*
 * Small helpers shared by the Drake loaders: building list entries, reporting each append, mapping
 * Drake paths to local ones, and the ZIP, TIN and date tests.
 */
#include "drake/DrakeClient.h"

#include "address/PostnetCode.h"
#include "platform/DriveMap.h"

namespace drake {

DrakeClient DrakeClient::Make(const QString& displayName, const QString& fullAddress, const QString& barcode,
                              bool testReturn, const QString& listText) {
    DrakeClient client;
    // The fourth field is left empty, and the fifth holds "T" only for a test return.
    client.record = AddressRecord::FromFields(displayName, fullAddress, barcode, QString(),
                                              testReturn ? QStringLiteral("T") : QString());
    client.ListText = listText;
    return client;
}

void ClientCollector::Add(DrakeClient client) {
    m_list.Append(std::move(client));
    // The count passed is the one after the append, so the first entry reports 1. When no callback
    // is set, nothing is reported.
    if (m_progress.loadingCount) m_progress.loadingCount(m_list.Count());
}

QString DrakeAccess::Local(const QString& drakePath) const {
    if (!drives) return drakePath;
    return drives->ToLocalPath(drakePath);
}

ListSource ListSourceFromNumber(int number) {
    switch (number) {
    case 1: return ListSource::ExportList;
    case 2: return ListSource::FilingAddresses;
    default: return ListSource::CalculatedReturns;
    }
}

QString ClientBarcode(const QString& zip, const QString& address) {
    const QString fromZip = ZipFromAddress(zip);
    return fromZip.isEmpty() ? ZipFromAddress(address) : fromZip;
}

bool IsTestTin(const QString& tin) {
    QString digits = tin;
    // Accepts "123-00-4567" by dropping its hyphens; the result "123004567" has group digits "00"
    // and is a test TIN. Any other length, or any non-digit, gives false.
    if (digits.size() == 11 && digits[3] == '-' && digits[6] == '-') digits.remove('-');
    if (digits.size() != 9) return false;
    for (QChar c : digits)
        if (c < '0' || c > '9') return false;
    return digits.mid(3, 2) == QLatin1String("00");
}

bool WithinAge(const QDate& date, const QDate& today, int ageLimitDays) {
    // A date after today has a negative day count, so it falls within any non-negative limit. An
    // invalid date never does.
    return date.isValid() && date.daysTo(today) <= ageLimitDays;
}

} // namespace drake
