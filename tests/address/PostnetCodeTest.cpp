/*
 * Checks ZipFromAddress, which takes the ZIP code from the last word of an address, and
 * PostnetPattern, which turns that code into a string of full ('1') and half ('0') bars. Bar
 * counts and check digits are checked by hand, and thousands of generated codes are compared with
 * libzint's POSTNET encoder.
 */
#include "address/PostnetCode.h"

#include <random>

#include <gtest/gtest.h>
#include <zint.h>

namespace {

constexpr const char* kDigitBars[10] = {"11000", "00011", "00101", "00110", "01001",
                                        "01010", "01100", "10001", "10010", "10100"};

// Reads the check digit back from the five bars just before the closing frame bar, mid(size - 6,
// 5). For a 32-bar pattern those are bars 26 to 30. Returns -1 when no digit's group matches.
int CheckDigitOf(const QString& pattern) {
    const QString group = pattern.mid(pattern.size() - 6, 5);
    for (int d = 0; d < 10; ++d)
        if (group == kDigitBars[d]) return d;
    return -1;
}

// The full/half sequence libzint draws for the digits.
QString ZintPattern(const std::string& digits) {
    // The sampling below steps over every second column of libzint's encoded_data row 0 and treats
    // a set module there as a full bar. Modules are packed eight to a byte, lowest bit first.
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_POSTNET;
    const int error =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(digits.data()), int(digits.size()));
    QString pattern;
    // A result from ZINT_ERROR upward means nothing was encoded and leaves the pattern empty.
    // Warnings below it still produce a symbol.
    if (error < ZINT_ERROR) {
        const auto isSet = [&](int row, int col) {
            return (symbol->encoded_data[row][col >> 3] >> (col & 7)) & 1;
        };
        for (int col = 0; col < symbol->width; col += 2) pattern += isSet(0, col) ? '1' : '0';
    }
    ZBarcode_Delete(symbol);
    return pattern;
}

} // namespace

// Nine bare digits gain a dash after the fifth, and 4 or 7 digits give "". A trailing line break
// is ignored, and at most 12 characters after the last space are taken.
TEST(ZipFromAddress, LastWordOfTheAddress) {
    const struct {
        const char* address;
        const char* zip;
    } cases[] = {
        {"Jane Doe\r\n1 Main St\r\nAnytown, ST 12345", "12345"},
        {"Jane Doe\r\n1 Main St\r\nAnytown, ST 12345-6789", "12345-6789"},
        {"Anytown, ST 123456789", "12345-6789"},
        {"Anytown, ST 12345-678901", "12345-678901"},
        {"Anytown, ST 1234", ""},
        {"Anytown, ST 1234567", ""},
        {"", ""},
        {"12345", "12345"},
        {"Anytown, ST 12345\r\n", "12345"},
        {"Anytown ST 12345-67890123456", "12345-678901"}, // only 12 characters after the space count
    };
    for (const auto& c : cases) EXPECT_EQ(ZipFromAddress(c.address), c.zip) << c.address;
}

// Each digit, check digit included, takes five bars and the frame adds two, so 5 digits give 6×5+2
// = 32 bars, 9 give 52 and 11 give 62. The check digit brings the digit sum to a multiple of ten:
// 1+2+3+4+5 = 15 needs 5, and with 6780 added the sum 36 needs 4.
TEST(Postnet, PatternCheckDigitAndBarCount) {
    const struct {
        const char* text;
        int checkDigit;
        int bars;
    } cases[] = {{"12345", 5, 32},
                 {"12345-6789", 5, 52},
                 {"12345-6780", 4, 52},
                 {"12345-678901", 4, 62},
                 {" 00000 ", 0, 32}};
    for (const auto& c : cases) {
        const QString pattern = PostnetPattern(c.text);
        EXPECT_EQ(pattern.size(), c.bars) << c.text;
        EXPECT_EQ(CheckDigitOf(pattern), c.checkDigit) << c.text;
        EXPECT_TRUE(pattern.startsWith('1') && pattern.endsWith('1')) << "frame bars";
    }
    // The pattern opens with a frame bar followed by kDigitBars[1] for the first digit.
    EXPECT_TRUE(PostnetPattern("12345").startsWith("100011")) << "frame, then digit 1";
    EXPECT_EQ(PostnetPattern("ABC"), "");
    EXPECT_EQ(PostnetPattern("-"), "");
}

// Our bar sequence against an independent encoder, for generated ZIP codes.
TEST(Postnet, MatchesLibzint) {
    // The fixed seed makes the generated codes the same on every run.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> digit(0, 9);
    int compared = 0;
    for (int length : {5, 9, 11}) {
        for (int n = 0; n < 1500; ++n) {
            std::string digits;
            for (int i = 0; i < length; ++i) digits += char('0' + digit(random));
            QString text = QString::fromStdString(digits);
            // PostnetPattern gets the written form with its dash, while libzint is given the bare
            // digits.
            if (length > 5) text.insert(5, '-');
            const QString expected = ZintPattern(digits);
            ASSERT_FALSE(expected.isEmpty()) << digits;
            // ASSERT stops at the first mismatch, so a failure names one code instead of
            // thousands.
            ASSERT_EQ(PostnetPattern(text), expected) << digits;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 4500);
}
