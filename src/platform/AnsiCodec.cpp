/*
 * Converts between Windows-1252 bytes and UTF-16, one unit per byte. A single table covers 0x80 to
 * 0x9F, and every other byte has the code point of its own value. The encoder's '?' for a
 * character it cannot hold is what FitsAnsi, ToUpperAnsi and CharactersBeyondAnsi test for.
 */
#include "platform/AnsiCodec.h"

#include <QSet>

#include <array>

namespace platform {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned codes, which map to
// the C1 control of the same value as Windows itself does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t DecodeByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0) return kHighControls[b - 0x80];
    return b;
}

char EncodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
        // For the five unassigned slots, the C1 control of the same value maps back to its byte,
        // so 0x81 survives a decode and encode.
        if (kHighControls[i] == 0 && c == 0x80 + i) return static_cast<char>(c);
    }
    return '?';
}

} // namespace

QString FromAnsi(const char* bytes, qsizetype length) {
    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < length; ++i) out[i] = QChar(DecodeByte(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray ToAnsi(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const QChar* in = text.constData();
    // Each UTF-16 unit becomes one byte, so a character outside the Basic Multilingual Plane turns
    // into two '?'.
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = EncodeChar(in[i].unicode());
    return bytes;
}

bool FitsAnsi(const QString& text) {
    for (const QChar c : text)
        if (c != '?' && EncodeChar(c.unicode()) == '?') return false;
    return true;
}

QString ToUpperAnsi(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const QChar upper = c.toUpper(); // one character: "ß" has none
        // 'ÿ' becomes 'Ÿ', which the table holds at 0x9F; 'µ' keeps its form because its capital
        // lies outside Windows-1252.
        if (EncodeChar(upper.unicode()) != '?') c = upper;
    }
    return out;
}

QString CharactersBeyondAnsi(const QString& text) {
    QString found;
    QSet<QChar> seen;
    for (const QChar c : text) {
        if (c.unicode() < 0x80 || seen.contains(c)) continue;
        seen.insert(c);
        if (EncodeChar(c.unicode()) == '?') found += c;
    }
    return found;
}

} // namespace platform
