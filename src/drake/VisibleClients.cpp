#include "VisibleClients.h"

#include <algorithm>

namespace drake {

bool PassesFilter(const DrakeClient& client, const ClientFilter& filter) {
    if (filter.ignoreTest && client.record.Categories().contains('T')) return false;
    if (!filter.searchOn || filter.searchText.trimmed().isEmpty()) return true;
    return client.record.FullAddress().contains(filter.searchText, Qt::CaseInsensitive) ||
           client.ListText.contains(filter.searchText, Qt::CaseInsensitive);
}

VisibleClients VisibleEntries(const DrakeClientList& list, const ClientFilter& filter) {
    VisibleClients visible;
    for (int n = 1; n <= list.Count(); ++n) {
        if (!PassesFilter(list[n], filter)) continue;
        if (int(visible.entries.size()) == kDisplayLimit) {
            visible.limitReached = true;
            break;
        }
        visible.entries.push_back(n);
    }
    // Names once, then a stable sort on them: the list shows them sorted.
    std::vector<std::pair<QString, int>> named;
    named.reserve(visible.entries.size());
    for (int n : visible.entries) named.emplace_back(list[n].record.DisplayName(), n);
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (size_t i = 0; i < named.size(); ++i) visible.entries[i] = named[i].second;
    return visible;
}

QString CountedCaption(const QString& sourceCaption, int count) {
    return sourceCaption + " - " + QString::number(count) + (count == 1 ? " Entry" : " Entries");
}

platform::Message DisplayLimitMessage() {
    return {"Only 32,767 address entries can be displayed.\r\n\r\nYou have reached the display limit for "
            "address entries.",
            "Display Limit Reached", platform::MsgButtons::Ok, platform::MsgIcon::Information};
}

} // namespace drake
