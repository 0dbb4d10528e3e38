#pragma once
// One entry of the address database: five fixed-width single-byte fields,
// 322 bytes, kept in memory exactly as on disk so that a whole file loads with
// one read into a table of fixed-size entries.
#include <QString>

#include <array>

enum class RecordField { DisplayName, FullAddress, PostnetBarcode, EnvelopeTagline, Categories };

struct AddressRecord {
    static constexpr int kSize = 322;

    std::array<char, kSize> bytes;

    AddressRecord() { bytes.fill(' '); }
    static AddressRecord FromFields(const QString& displayName, const QString& fullAddress,
                                    const QString& postnetBarcode, const QString& envelopeTagline,
                                    const QString& categories);
    // Display Name of one 0x00 byte and spaces; every other field spaces.
    static AddressRecord Deleted();
    // The blank-lines entry, entry 0 of the loaded table.
    static AddressRecord BlankLines();

    // The field without its trailing spaces.
    QString Field(RecordField field) const;
    // The field at its full width, padding included.
    QString FullWidth(RecordField field) const;
    // Cut at the field's width or padded with spaces.
    void SetField(RecordField field, const QString& text);

    QString DisplayName() const { return Field(RecordField::DisplayName); }
    QString FullAddress() const { return Field(RecordField::FullAddress); }
    QString PostnetBarcode() const { return Field(RecordField::PostnetBarcode); }
    QString EnvelopeTagline() const { return Field(RecordField::EnvelopeTagline); }
    QString Categories() const { return Field(RecordField::Categories); }

    // The screens' test: the Display Name without trailing spaces is one 0x00.
    bool IsDeleted() const;
    // Compaction's test: the Display Name begins with 0x00.
    bool StartsDeleted() const { return bytes[0] == '\0'; }

    static int Offset(RecordField field);
    static int Width(RecordField field);

    bool operator==(const AddressRecord&) const = default;
};
static_assert(sizeof(AddressRecord) == AddressRecord::kSize, "records are read straight into the table");
