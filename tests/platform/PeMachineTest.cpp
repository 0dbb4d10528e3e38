/*
 * Tests PeMachineOf on executable headers built in memory. Image writes "MZ" and stores the PE
 * header offset little-endian at 0x3C. When the signature and the machine field fit, it writes
 * "PE\0\0" followed by the two-byte machine at that offset. Only x86 and x86-64 are recognised,
 * and a header that is cut short, lacks its signature or is too short gives Unknown.
 */
#include "platform/PeMachine.h"

#include <gtest/gtest.h>

using platform::PeMachine;

namespace {

// A DOS header pointing at a PE header at peOffset with the machine field.
QByteArray Image(quint16 machine, quint32 peOffset = 0x80, int size = 0x100) {
    QByteArray bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i) bytes[0x3C + i] = char(peOffset >> (8 * i));
    // With peOffset 0xFC and size 0x100, 0xFC + 6 = 0x102 is past the end, so nothing is written
    // and the header looks cut.
    if (peOffset + 6 <= quint32(size)) {
        bytes.replace(int(peOffset), 4, QByteArray("PE\0\0", 4));
        bytes[peOffset + 4] = char(machine & 0xFF);
        bytes[peOffset + 5] = char(machine >> 8);
    }
    return bytes;
}

} // namespace

TEST(PeMachine, MachineField) {
    QByteArray notPe = Image(0x14C);
    // Byte 0x81 is the 'E' of the signature at the default offset 0x80, so this image keeps MZ and
    // the offset but loses the signature.
    notPe[0x81] = 'X';
    const struct {
        const char* what;
        QByteArray head;
        PeMachine machine;
    } cases[] = {
        {"x86", Image(0x14C), PeMachine::X86},
        {"x86-64", Image(0x8664), PeMachine::X64},
        {"ARM64", Image(0xAA64), PeMachine::Unknown},
        {"header past the end", Image(0x14C, 0xFFFFFFF0), PeMachine::Unknown},
        {"header cut", Image(0x14C, 0xFC), PeMachine::Unknown},
        {"no PE signature", notPe, PeMachine::Unknown},
        {"no MZ", QByteArray(0x100, 'M'), PeMachine::Unknown},
        {"short", QByteArray("MZ"), PeMachine::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::PeMachineOf(c.head), c.machine) << c.what;
}
