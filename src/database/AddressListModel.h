#pragma once
// The database screen's list as a model over the loaded table: the row's
// record numbers only, the texts read from the table when the view asks.
// Filling therefore costs one filter pass and one sort, never one item per
// entry. Row 0 is the blank-lines entry.
#include "address/AddressRecord.h"
#include "database/RecordFilter.h"

#include <QAbstractListModel>

#include <vector>

class AddressListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AddressListModel(const std::vector<AddressRecord>& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the Display Name without trailing spaces. Tool tip: that,
    // a blank line and the Full Address.
    QVariant data(const QModelIndex& index, int role) const override;

    // Lists every entry that passes the filter, sorted by Display Name
    // without regard to case, after the blank-lines entry.
    void Fill(const RecordFilter& filter);
    // Adds record n at its sorted place; gives its row.
    int InsertSorted(int n);
    // The row's text changed in the table.
    void RowChanged(int row);

    // The bytes of the record's Display Name without trailing spaces.
    static int NameLength(const AddressRecord& record);

    int RecordAt(int row) const { return m_rows[size_t(row)]; }
    // The row of record n, -1 when not listed.
    int RowOf(int n) const;
    const std::vector<int>& Rows() const { return m_rows; }

private:
    bool Before(int a, int b) const;

    const std::vector<AddressRecord>& m_table;
    std::vector<int> m_rows{0};
};
