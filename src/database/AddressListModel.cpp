/*
 * Lists address records by Display Name for a view, sorted on names folded to capitals. m_rows
 * maps view rows to record indices in the table. Fill rebuilds m_rows from FilterRecords and a
 * sort, always putting record 0 in row 0. InsertSorted places a new index among the sorted rows
 * after row 0 using the same ordering. RowOf and RowChanged translate between record indices and
 * rows.
 */
#include "database/AddressListModel.h"

#include "app/FixedRecord.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The name is the first NameLength bytes of the record.
std::string_view NameBytes(const AddressRecord& r) { return {r.bytes.data(), size_t(AddressListModel::NameLength(r))}; }

} // namespace

int AddressListModel::NameLength(const AddressRecord& entry) {
    // The length is measured within the Display Name field's width.
    return record::TextLength(entry.bytes.data(), AddressRecord::Width(RecordField::DisplayName));
}

AddressListModel::AddressListModel(const std::vector<AddressRecord>& table, QObject* parent)
    : QAbstractListModel(parent), m_table(table) {}

int AddressListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AddressListModel::data(const QModelIndex& index, int role) const {
    // Rows outside m_rows give no data.
    if (!index.isValid() || size_t(index.row()) >= m_rows.size()) return {};
    const int n = m_rows[size_t(index.row())];
    // A record index past the table's end gives no data rather than reading out of range.
    if (size_t(n) >= m_table.size()) return {};
    const AddressRecord& r = m_table[size_t(n)];
    switch (role) {
    case Qt::DisplayRole: return r.DisplayName();
    // The tooltip is the name, a blank line, then the trimmed full address.
    case Qt::ToolTipRole: return r.DisplayName() + "\r\n\r\n" + r.FullAddress().trimmed();
    default: return {};
    }
}

namespace {

// A Display Name folded to capitals, compared as bytes; the first sixteen
// bytes as two numbers settle most comparisons.
struct SortKey {
    quint64 head = 0, next = 0;
    // Bytes past the name stay zero, so a name shorter than 16 bytes fills head and next with
    // zeros.
    std::array<unsigned char, 50> folded{};
    int length = 0;
    int n = 0;
};

SortKey KeyOf(const AddressRecord& r, int n, const std::array<unsigned char, 256>& fold) {
    SortKey key;
    const std::string_view name = NameBytes(r);
    key.length = int(name.size());
    key.n = n;
    for (size_t i = 0; i < name.size(); ++i) key.folded[i] = fold[(unsigned char)name[i]];
    // The first bytes go into the high end, so comparing the numbers compares the bytes in order.
    // For example, folded bytes 0x41, 0x42 give a head of 0x4142000000000000.
    for (size_t i = 0; i < 8; ++i) key.head = (key.head << 8) | key.folded[i];
    for (size_t i = 8; i < 16; ++i) key.next = (key.next << 8) | key.folded[i];
    return key;
}

bool KeyBefore(const SortKey& a, const SortKey& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    // head and next are equal here, so only the bytes from 16 up to the shorter length are left to
    // compare.
    const int common = std::min(a.length, b.length);
    if (common > 16) {
        const int c = std::memcmp(a.folded.data() + 16, b.folded.data() + 16, size_t(common - 16));
        if (c != 0) return c < 0;
    }
    // Equal up to the shorter length: the shorter name comes first, then the lower record index.
    // Ties are therefore impossible and the order is fixed.
    if (a.length != b.length) return a.length < b.length;
    return a.n < b.n;
}

} // namespace

bool AddressListModel::Before(int a, int b) const {
    const auto& fold = AnsiFoldTable();
    // Both keys are built again on each call; InsertSorted calls this for each step of its binary
    // search.
    return KeyBefore(KeyOf(m_table[size_t(a)], a, fold), KeyOf(m_table[size_t(b)], b, fold));
}

void AddressListModel::Fill(const RecordFilter& filter) {
    const std::vector<int> shown = FilterRecords(m_table, filter);
    const auto& fold = AnsiFoldTable();
    std::vector<SortKey> keys;
    keys.reserve(shown.size());
    for (int n : shown) keys.push_back(KeyOf(m_table[size_t(n)], n, fold));
    // Sorting pointers makes each swap move a pointer rather than a whole key.
    std::vector<const SortKey*> order;
    order.reserve(keys.size());
    for (const SortKey& k : keys) order.push_back(&k);
    std::sort(order.begin(), order.end(),
              [](const SortKey* a, const SortKey* b) { return KeyBefore(*a, *b); });
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(order.size() + 1);
    // Row 0 always holds record 0, ahead of the sorted names and outside their order.
    m_rows.push_back(0);
    for (const SortKey* k : order) m_rows.push_back(k->n);
    endResetModel();
}

int AddressListModel::InsertSorted(int n) {
    // The search starts after row 0, so it relies on rows from 1 onward being sorted by Before, as
    // Fill leaves them. n goes before the first row that it sorts before.
    const auto at =
        std::lower_bound(m_rows.begin() + 1, m_rows.end(), n, [this](int a, int b) { return Before(a, b); });
    const int row = int(at - m_rows.begin());
    beginInsertRows({}, row, row);
    m_rows.insert(at, n);
    endInsertRows();
    return row;
}

void AddressListModel::RowChanged(int row) {
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i);
}

int AddressListModel::RowOf(int n) const {
    // A linear search returns the first row holding n, or -1 if n is not shown.
    const auto at = std::find(m_rows.begin(), m_rows.end(), n);
    return at == m_rows.end() ? -1 : int(at - m_rows.begin());
}
