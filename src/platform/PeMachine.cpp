/*
 * Finds the PE header through the pointer in the DOS header and reads its machine field.
 * PeMachineOfFile passes at most the first 4096 bytes, so a PE header placed beyond them gives
 * Unknown.
 */
#include "platform/PeMachine.h"

#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

quint32 Little(const QByteArray& bytes, qsizetype at, int size) {
    quint32 value = 0;
    // Little-endian: the byte at `at` is the lowest.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

constexpr qint64 kHeadBytes = 4096;

} // namespace

PeMachine PeMachineOf(const QByteArray& head) {
    if (head.size() < 0x40 || !head.startsWith("MZ")) return PeMachine::Unknown;
    const quint32 pe = Little(head, 0x3C, 4);
    // The pointer at 0x3C must leave six bytes for the signature and the machine field. The size
    // is at least 0x40 here, so the subtraction cannot wrap.
    if (pe > quint32(head.size()) - 6) return PeMachine::Unknown;
    if (head.mid(pe, 4) != QByteArray("PE\0\0", 4)) return PeMachine::Unknown;
    switch (Little(head, pe + 4, 2)) {
    case 0x14C: return PeMachine::X86;
    case 0x8664: return PeMachine::X64;
    default: return PeMachine::Unknown;
    }
}

PeMachine PeMachineOfFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return PeMachine::Unknown; // never block on a pipe
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return PeMachine::Unknown;
    return PeMachineOf(file.read(kHeadBytes));
}

} // namespace platform
