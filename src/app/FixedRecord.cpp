#include "app/FixedRecord.h"

#include "platform/AnsiCodec.h"

namespace record {

QString ReadText(const char* record, int offset, int width) {
    int length = width;
    while (length > 0 && record[offset + length - 1] == ' ') --length;
    return platform::FromAnsi(record + offset, length);
}

void WriteText(char* record, int offset, int width, const QString& text) {
    const QByteArray bytes = platform::ToAnsi(text.left(width));
    std::memset(record + offset, ' ', size_t(width));
    std::memcpy(record + offset, bytes.constData(), size_t(bytes.size()));
}

} // namespace record
