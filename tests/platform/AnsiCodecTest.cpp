#include "platform/AnsiCodec.h"

#include <gtest/gtest.h>

using platform::FromAnsi;
using platform::ToAnsi;

TEST(AnsiCodec, DecodesWindows1252) {
    const struct {
        unsigned char byte;
        char16_t expected;
    } cases[] = {{'A', u'A'},       {0x80, u'\u20AC'}, {0x92, u'\u2019'}, {0x9F, u'\u0178'},
                 {0xE9, u'\u00E9'}, {0x81, u'\u0081'}, {0x00, u'\0'}};
    for (const auto& c : cases) {
        const char b = char(c.byte);
        EXPECT_EQ(FromAnsi(&b, 1), QString(QChar(c.expected))) << int(c.byte);
    }
}

TEST(AnsiCodec, EncodesAndRoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Caf\u00e9 \u20ac")), QByteArray("Caf\xe9 \x80"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\u4e2d")), QByteArray("?"));
}
