#pragma once
// The loaders of the Drake client list: calculated returns (the database of
// calculated returns, print files or e-file data by tax year), Drake's client
// export list, and the tax authorities' filing addresses. Each rebuilds the
// list from nothing, reports each entry and stops when the load is aborted;
// the entries read until then stay.
#include "drake/DrakeClient.h"
#include "drake/PrintFileText.h"
#include "platform/MessageBoxes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace drake {

// The age limit of "anytime".
inline constexpr int kAnyAge = 32767;

struct LoadResult {
    QString caption;
    std::optional<platform::Message> message; // for the screen to show
};

struct FilingAddressLoad : LoadResult {
    QStringList filterItems; // the jurisdiction filter list
    int filterIndex = 0;     // the item to select
};

// The screen's caption for a source and tax year, without the count.
QString SourceCaption(ListSource source, int year);

LoadResult LoadCalculatedReturns(const DrakeAccess& access, int ageLimitDays, DrakeClientList& list,
                                 const LoadProgress& progress);
LoadResult LoadExportList(const DrakeAccess& access, DrakeClientList& list, const LoadProgress& progress);
FilingAddressLoad LoadFilingAddresses(const DrakeAccess& access, const QString& savedFilter,
                                      DrakeClientList& list, const LoadProgress& progress);

// The print-file source of calculated returns; appends to the collector and
// gives the encrypted files it passed over.
EncryptedSkips ScanPrintFiles(const DrakeAccess& access, int ageLimitDays, ClientCollector& collector);

// Tells that a load passed over encrypted files, and why.
platform::Message EncryptedSkipsMessage(const EncryptedSkips& skips);

} // namespace drake
