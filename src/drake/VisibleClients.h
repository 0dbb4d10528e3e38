#pragma once
// Which entries of the Drake client list the client screen shows: the search
// filter, the test-return switch and the display limit, and the caption that
// counts what is shown.
#include "drake/DrakeClient.h"
#include "platform/MessageBoxes.h"

#include <QString>

#include <vector>

namespace drake {

// The list control held at most this many items.
inline constexpr int kDisplayLimit = 32766;

struct ClientFilter {
    bool searchOn = false;
    QString searchText;
    bool ignoreTest = false;
};

struct VisibleClients {
    std::vector<int> entries; // entry numbers, in list order
    bool limitReached = false; // entries remained after the limit
};

// The entry is shown under the filter.
bool PassesFilter(const DrakeClient& client, const ClientFilter& filter);
// Entries from 1 up that pass, at most kDisplayLimit, sorted by Display Name
// without regard to case (entry order among equal names).
VisibleClients VisibleEntries(const DrakeClientList& list, const ClientFilter& filter);

// The source caption, " - " and the count of entries shown.
QString CountedCaption(const QString& sourceCaption, int count);
platform::Message DisplayLimitMessage();

} // namespace drake
