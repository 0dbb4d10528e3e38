/*
 * Reads and writes the space-padded text fields of fixed-layout records, converting through the
 * single-byte codec.
 */
#include "app/FixedRecord.h"

#include "platform/AnsiCodec.h"

namespace record {

// Example: "ABC" in a 20-byte field trims 20 to 12 to 4 in steps of eight, then to 3 one space at
// a time; a field of all spaces gives 0.
int TextLength(const char* field, int width) {
    // Fields are padded far: eight spaces at a time first.
    static constexpr char kSpaces[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    int length = width;
    while (length >= 8 && std::memcmp(field + length - 8, kSpaces, 8) == 0) length -= 8;
    while (length > 0 && field[length - 1] == ' ') --length;
    return length;
}

QString ReadText(const char* record, int offset, int width) {
    return platform::FromAnsi(record + offset, TextLength(record + offset, width));
}

void WriteText(char* record, int offset, int width, const QString& text) {
    const QByteArray bytes = platform::ToAnsi(text.left(width));
    // The whole field is blanked first, so a shorter text leaves trailing spaces rather than the
    // bytes of an older value.
    std::memset(record + offset, ' ', size_t(width));
    std::memcpy(record + offset, bytes.constData(), size_t(bytes.size()));
}

} // namespace record
