#include "AddressListModel.h"

#include <algorithm>

namespace {

// The Display Name's bytes without trailing spaces.
std::string_view NameBytes(const AddressRecord& r) {
    size_t length = size_t(AddressRecord::Width(RecordField::DisplayName));
    while (length > 0 && r.bytes[length - 1] == ' ') --length;
    return {r.bytes.data(), length};
}

} // namespace

AddressListModel::AddressListModel(const std::vector<AddressRecord>& table, QObject* parent)
    : QAbstractListModel(parent), m_table(table) {}

int AddressListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AddressListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= m_rows.size()) return {};
    const int n = m_rows[size_t(index.row())];
    if (size_t(n) >= m_table.size()) return {};
    const AddressRecord& r = m_table[size_t(n)];
    switch (role) {
    case Qt::DisplayRole: return r.DisplayName();
    case Qt::ToolTipRole: return r.DisplayName() + "\r\n\r\n" + r.FullAddress().trimmed();
    case RecordNumberRole: return n;
    default: return {};
    }
}

bool AddressListModel::Before(int a, int b) const {
    const std::string_view x = NameBytes(m_table[size_t(a)]), y = NameBytes(m_table[size_t(b)]);
    const auto& fold = AnsiFoldTable();
    const size_t common = std::min(x.size(), y.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char p = fold[(unsigned char)x[i]], q = fold[(unsigned char)y[i]];
        if (p != q) return p < q;
    }
    if (x.size() != y.size()) return x.size() < y.size();
    return a < b; // equal names keep record order
}

bool AddressListModel::Fill(const RecordFilter& filter) {
    std::vector<int> shown = FilterRecords(m_table, filter);
    const bool limited = shown.size() > size_t(kDisplayLimit);
    if (limited) shown.resize(size_t(kDisplayLimit));
    std::sort(shown.begin(), shown.end(), [this](int a, int b) { return Before(a, b); });
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(shown.size() + 1);
    m_rows.push_back(0);
    m_rows.insert(m_rows.end(), shown.begin(), shown.end());
    endResetModel();
    return limited;
}

int AddressListModel::InsertSorted(int n) {
    const auto at = std::lower_bound(m_rows.begin() + 1, m_rows.end(), n,
                                     [this](int a, int b) { return Before(a, b); });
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
    const auto at = std::find(m_rows.begin(), m_rows.end(), n);
    return at == m_rows.end() ? -1 : int(at - m_rows.begin());
}
