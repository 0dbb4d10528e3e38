#include "database/RecordFilter.h"

#include "database/Categories.h"
#include "platform/AnsiCodec.h"

#include <array>
#include <cstring>

const std::array<unsigned char, 256>& AnsiFoldTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString upper = platform::FromAnsi(&byte, 1).toUpper();
            const QByteArray back = platform::ToAnsi(upper);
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
    size_t length = size_t(AddressRecord::Width(RecordField::Categories));
    while (length > 0 && at[length - 1] == ' ') --length;
    return {at, length};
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
    if (n == 0) return true;
    const auto& fold = AnsiFoldTable();
    const auto* text =
        reinterpret_cast<const unsigned char*>(record.bytes.data() + AddressRecord::Offset(field));
    const int width = AddressRecord::Width(field);
    const auto* needle = reinterpret_cast<const unsigned char*>(m_folded.constData());
    for (int i = 0; i + n <= width; ++i) {
        if (fold[text[i]] != needle[0]) continue;
        int k = 1;
        while (k < n && fold[text[i + k]] == needle[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

std::vector<int> FilterRecords(const std::vector<AddressRecord>& table, const RecordFilter& filter) {
    const QByteArray categories = platform::ToAnsi(filter.categoryText);
    const std::string_view filterText(categories.constData(), size_t(categories.size()));
    const bool searching = filter.searchOn && !filter.searchText.trimmed().isEmpty();
    const FieldSearch search(searching ? filter.searchText : QString());
    std::vector<int> shown;
    shown.reserve(table.size());
    for (size_t n = 1; n < table.size(); ++n) {
        const AddressRecord& r = table[n];
        if (r.IsDeleted()) continue;
        if (filter.categoryOn && !categories::CategoryMatches(CategoryBytes(r), filterText)) continue;
        if (searching && !search.FoundIn(r, RecordField::FullAddress)) continue;
        shown.push_back(int(n));
    }
    return shown;
}
