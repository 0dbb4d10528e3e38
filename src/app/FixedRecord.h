#pragma once
// Fields of the fixed-layout records in the shared data files: single-byte
// text padded with spaces, little-endian numbers, booleans as -1 / 0.
#include <QString>
#include <QtEndian>

#include <cstring>

namespace record {

// The length of a field's text without its trailing spaces.
int TextLength(const char* field, int width);
// The field's text without its trailing spaces.
QString ReadText(const char* record, int offset, int width);
// Cut at the width, padded with spaces.
void WriteText(char* record, int offset, int width, const QString& text);

inline qint16 ReadInt16(const char* record, int offset) { return qFromLittleEndian<qint16>(record + offset); }
inline void WriteInt16(char* record, int offset, qint16 value) {
    qToLittleEndian<qint16>(value, record + offset);
}
inline float ReadFloat(const char* record, int offset) {
    const quint32 bits = qFromLittleEndian<quint32>(record + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline void WriteFloat(char* record, int offset, float value) {
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint32>(bits, record + offset);
}
inline bool ReadBool(const char* record, int offset) { return ReadInt16(record, offset) != 0; }
inline void WriteBool(char* record, int offset, bool value) { WriteInt16(record, offset, value ? -1 : 0); }

} // namespace record
