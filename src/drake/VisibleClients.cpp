/*
 * Decides which Drake client entries the client screen shows and in what order. A Search object
 * prepares the filter's search text once, then tests each entry: test returns are dropped first,
 * then an entry passes when the search is off or blank, or when the text is found in its list text
 * or its address. VisibleEntries applies that test to entries 1 to Count, stops at the display
 * limit and returns the entry numbers sorted by display name.
 */
#include "drake/VisibleClients.h"

#include <QLatin1StringView>

#include <algorithm>

namespace drake {

namespace {

// True when every character is below 0x80, so the text's Latin-1 bytes are the same as its ASCII
// bytes.
bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The address field's bytes without its padding.
QLatin1StringView AddressBytes(const AddressRecord& record) {
    const char* field = record.bytes.data() + AddressRecord::Offset(RecordField::FullAddress);
    // Trailing spaces are cut from the fixed-width field; a field of only spaces gives an empty
    // view.
    qsizetype length = AddressRecord::Width(RecordField::FullAddress);
    while (length > 0 && field[length - 1] == ' ') --length;
    return QLatin1StringView(field, length);
}

// The filter's test with the search text prepared once for a whole list.
class Search {
public:
    // A search that is off or holds only blanks is inactive, and every entry then passes it apart
    // from ignored test returns.
    explicit Search(const ClientFilter& filter)
        : m_filter(filter), m_active(filter.searchOn && !filter.searchText.trimmed().isEmpty()),
          m_ascii(IsAscii(filter.searchText)), m_latin1(filter.searchText.toLatin1()) {}

    bool Passes(const DrakeClient& client) const {
        const AddressRecord& r = client.record;
        // Test returns are dropped before the search is looked at, so ignoring them works even
        // with no search text.
        if (m_filter.ignoreTest && r.Categories().contains('T')) return false;
        if (!m_active) return true;
        // The list text is tried first; the address is searched only when the list text has no
        // match.
        if (client.ListText.contains(m_filter.searchText, Qt::CaseInsensitive)) return true;
        // An ASCII text matches only ASCII bytes, whatever the code page of
        // the rest, so the stored bytes need no decoding.
        if (m_ascii) return AddressBytes(r).contains(QLatin1StringView(m_latin1), Qt::CaseInsensitive);
        // Non-ASCII search text is compared with the decoded address, since its Latin-1 bytes need
        // not match the stored code page.
        return r.FullAddress().contains(m_filter.searchText, Qt::CaseInsensitive);
    }

private:
    // Held by reference, so a Search must not outlive the filter it was built from.
    const ClientFilter& m_filter;
    bool m_active;
    bool m_ascii;
    QByteArray m_latin1;
};

} // namespace

bool PassesFilter(const DrakeClient& client, const ClientFilter& filter) { return Search(filter).Passes(client); }

VisibleClients VisibleEntries(const DrakeClientList& list, const ClientFilter& filter) {
    VisibleClients visible;
    const Search search(filter);
    for (int n = 1; n <= list.Count(); ++n) {
        if (!search.Passes(list[n])) continue;
        // The limit is checked only after an entry passes, so limitReached is set only when at
        // least one more passing entry is found beyond the limit; exactly kDisplayLimit passing
        // entries leaves it false.
        if (int(visible.entries.size()) == kDisplayLimit) {
            visible.limitReached = true;
            break;
        }
        visible.entries.push_back(n);
    }
    // Names once, then a stable sort on them: the list shows them sorted.
    std::vector<std::pair<QString, int>> named;
    named.reserve(visible.entries.size());
    // Each display name is read once here, not twice in every comparison the sort makes.
    for (int n : visible.entries) named.emplace_back(list[n].record.DisplayName(), n);
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    // Sorted entry numbers are written back over the list-order ones; the count stays the same.
    for (size_t i = 0; i < named.size(); ++i) visible.entries[i] = named[i].second;
    return visible;
}

QString CountedCaption(const QString& sourceCaption, int count) {
    // For example, a count of 1 gives "X - 1 Entry", and a count of 0 or 3 gives "X - 0 Entries"
    // or "X - 3 Entries".
    return sourceCaption + " - " + QString::number(count) + (count == 1 ? " Entry" : " Entries");
}

platform::Message DisplayLimitMessage() {
    return {"Only 32,767 address entries can be displayed.\r\n\r\nYou have reached the display limit for "
            "address entries.",
            "Display Limit Reached", platform::MsgButtons::Ok, platform::MsgIcon::Information};
}

} // namespace drake
