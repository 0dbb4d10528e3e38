/*
 * Maps each RecordField to its byte range in the 322-byte record through two parallel tables and
 * reads or writes text in that range. Each offset is the sum of the widths before it: 0, 50, 250,
 * 262 and 312, with the last field ending at 322.
 */
#include "address/AddressRecord.h"

#include "app/FixedRecord.h"
#include "platform/AnsiCodec.h"

namespace {
constexpr int kOffsets[] = {0, 50, 250, 262, 312};
constexpr int kWidths[] = {50, 200, 12, 50, 10};
} // namespace

// The tables are indexed by the enum's value, so RecordField's order must match theirs.
int AddressRecord::Offset(RecordField field) { return kOffsets[int(field)]; }
int AddressRecord::Width(RecordField field) { return kWidths[int(field)]; }

AddressRecord AddressRecord::FromFields(const QString& displayName, const QString& fullAddress,
                                        const QString& postnetBarcode, const QString& envelopeTagline,
                                        const QString& categories) {
    AddressRecord r;
    r.SetField(RecordField::DisplayName, displayName);
    r.SetField(RecordField::FullAddress, fullAddress);
    r.SetField(RecordField::PostnetBarcode, postnetBarcode);
    r.SetField(RecordField::EnvelopeTagline, envelopeTagline);
    r.SetField(RecordField::Categories, categories);
    return r;
}

AddressRecord AddressRecord::Deleted() {
    AddressRecord r;
    // Only the first byte changes; the other 321 stay the spaces the constructor fills in.
    r.bytes[0] = '\0';
    return r;
}

AddressRecord AddressRecord::BlankLines() {
    const QString line(30, '_');
    // Three 30-underscore lines joined by blank lines make 98 characters, which fits the 200-byte
    // address field.
    return FromFields("- BLANK LINES -", line + "\r\n\r\n" + line + "\r\n\r\n" + line, {}, {}, "*");
}

QString AddressRecord::Field(RecordField field) const {
    return record::ReadText(bytes.data(), Offset(field), Width(field));
}

// Every byte of the field is decoded, so trailing spaces and any 0x00 bytes stay in the text.
QString AddressRecord::FullWidth(RecordField field) const {
    return platform::FromAnsi(bytes.data() + Offset(field), Width(field));
}

void AddressRecord::SetField(RecordField field, const QString& text) {
    record::WriteText(bytes.data(), Offset(field), Width(field), text);
}

// A Display Name such as 0x00 followed by "Smith" fails this test, while StartsDeleted still
// counts it as deleted.
bool AddressRecord::IsDeleted() const {
    if (bytes[0] != '\0') return false;
    for (int i = 1; i < kWidths[0]; ++i)
        if (bytes[size_t(i)] != ' ') return false;
    return true;
}
