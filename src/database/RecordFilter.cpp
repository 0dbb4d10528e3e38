/*
 * Matches records case-insensitively over their Windows-1252 bytes. AnsiFoldTable maps each byte
 * to its capital. FieldSearch folds the search text once and scans a fixed-width field. FilterTest
 * joins the category check and the Full Address search. FilterRecords builds one FilterTest for
 * the whole table, while PassesFilter builds a new one for each call.
 */
#include "database/RecordFilter.h"

#include "app/FixedRecord.h"
#include "database/Categories.h"
#include "platform/AnsiCodec.h"

#include <array>
#include <cstring>

const std::array<unsigned char, 256>& AnsiFoldTable() {
    // Built once, on the first call, as a function-local static.
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString upper = platform::FromAnsi(&byte, 1).toUpper();
            const QByteArray back = platform::ToAnsi(upper);
            // A byte keeps its own value when its capital does not convert back to a single byte,
            // or converts back to '?' from a byte that was not '?'.
            t[size_t(b)] = (back.size() == 1 && (back[0] != '?' || b == '?')) ? (unsigned char)back[0]
                                                                              : (unsigned char)b;
        }
        return t;
    }();
    return table;
}

namespace {

std::string_view CategoryBytes(const AddressRecord& r) {
    const char* at = r.bytes.data() + AddressRecord::Offset(RecordField::Categories);
    return {at, size_t(record::TextLength(at, AddressRecord::Width(RecordField::Categories)))};
}

} // namespace

FieldSearch::FieldSearch(const QString& text)
    : m_folded(platform::ToAnsi(text)), m_impossible(!platform::FitsAnsi(text)) {
    const auto& fold = AnsiFoldTable();
    for (char& c : m_folded) c = char(fold[(unsigned char)c]);
}

bool FieldSearch::FoundIn(const AddressRecord& record, RecordField field) const {
    if (m_impossible) return false;
    const int n = int(m_folded.size());
    // An empty search text matches every field.
    if (n == 0) return true;
    const auto& fold = AnsiFoldTable();
    const auto* text =
        reinterpret_cast<const unsigned char*>(record.bytes.data() + AddressRecord::Offset(field));
    const int width = AddressRecord::Width(field);
    const auto* needle = reinterpret_cast<const unsigned char*>(m_folded.constData());
    // Tries every start position where the whole needle still fits inside the field's fixed width,
    // padding included.
    for (int i = 0; i + n <= width; ++i) {
        // The first-byte test skips the inner loop at most positions.
        if (fold[text[i]] != needle[0]) continue;
        int k = 1;
        while (k < n && fold[text[i + k]] == needle[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

namespace {

// A filter made ready for many records: the category text in bytes, the
// search folded once.
class FilterTest {
public:
    explicit FilterTest(const RecordFilter& filter)
        : m_categoryOn(filter.categoryOn), m_categories(platform::ToAnsi(filter.categoryText)),
          m_searching(filter.searchOn && !filter.searchText.trimmed().isEmpty()),
          m_search(m_searching ? filter.searchText : QString()) {}

    bool Passes(const AddressRecord& r) const {
        const std::string_view filterText(m_categories.constData(), size_t(m_categories.size()));
        // The category test runs first, so the search only runs on entries that pass it.
        if (m_categoryOn && !categories::CategoryMatches(CategoryBytes(r), filterText)) return false;
        return !m_searching || m_search.FoundIn(r, RecordField::FullAddress);
    }

private:
    bool m_categoryOn;
    QByteArray m_categories;
    bool m_searching;
    FieldSearch m_search;
};

} // namespace

bool PassesFilter(const AddressRecord& record, const RecordFilter& filter) {
    // Converts the category text and folds the search again on every call.
    return FilterTest(filter).Passes(record);
}

std::vector<int> FilterRecords(const std::vector<AddressRecord>& table, const RecordFilter& filter) {
    const FilterTest test(filter);
    std::vector<int> shown;
    shown.reserve(table.size());
    // Starts at 1 and skips deleted slots; record 0 is never shown.
    for (size_t n = 1; n < table.size(); ++n) {
        const AddressRecord& r = table[n];
        if (!r.IsDeleted() && test.Passes(r)) shown.push_back(int(n));
    }
    return shown;
}
