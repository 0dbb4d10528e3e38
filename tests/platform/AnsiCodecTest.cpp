/*
 * Tests the Windows-1252 helpers. Single bytes decode to their code page characters, the
 * 0x80..0x9F punctuation included, and 0x81 comes back as U+0081. All 256 bytes survive a decode
 * followed by an encode, and a character outside the code page encodes as "?". Upper-casing
 * changes a letter only when its capital is in the code page, and it never changes the string's
 * length.
 */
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
        // Each byte is passed as a one-byte buffer with its length, so 0x00 decodes to a
        // one-character string holding U+0000 instead of ending the input.
        const char b = char(c.byte);
        EXPECT_EQ(FromAnsi(&b, 1), QString(QChar(c.expected))) << int(c.byte);
    }
}

TEST(AnsiCodec, EncodesAndRoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    // This round trip holds only if each byte, the gaps such as 0x81 among them, decodes to a
    // character that encodes back to that same byte.
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Caf\u00e9 \u20ac")), QByteArray("Caf\xe9 \x80"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\u4e2d")), QByteArray("?"));
}

TEST(AnsiCodec, CapitalsStayWithinWindows1252) {
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"smith, jane", u"SMITH, JANE"},
        {u"jos\u00e9 \u00e7a \u00fe\u00f8", u"JOS\u00c9 \u00c7A \u00de\u00d8"}, // Latin-1 capitals
        {u"\u0161\u0153\u017e\u00ff", u"\u0160\u0152\u017d\u0178"},             // capitals in 0x80..0x9F
        {u"\u0192", u"\u0192"},           // "Ƒ" is not in the code page
        {u"\u00b5m", u"\u00b5M"},         // nor Greek capital mu
        {u"stra\u00dfe", u"STRA\u00dfE"}, // "ß" neither lengthens nor changes
        {u"\u00e9\u0192\u00df\u00b5", u"\u00c9\u0192\u00df\u00b5"},
        {u"\u03c9 \u0131", u"\u03c9 I"}, // "Ω" cannot be stored, the dotless i's capital can
        {u"1 main st #2 \u20ac \u2019?", u"1 MAIN ST #2 \u20ac \u2019?"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString upper = platform::ToUpperAnsi(text);
        EXPECT_EQ(upper, QString::fromUtf16(c.expected)) << text.toStdString();
        // Equal sizes show that no capital is longer than its lower case, so "ß" stays as it is
        // and does not become "SS".
        EXPECT_EQ(upper.size(), text.size()) << text.toStdString();
    }
}
