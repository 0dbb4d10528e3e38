/*
 * Checks the text conversions behind stored settings: true/false text, a leading number with
 * rounding and range limits, multi-line text packed into one value, month/day/year dates and short
 * real-number text. Each table row passes its input to the failure message, so a failing row names
 * itself.
 */
#include "app/SettingsValues.h"

#include <gtest/gtest.h>

using namespace settings;

TEST(SettingsValues, TextToBool) {
    // Per the table, text starting with T in either case is true, and so is any whole number text
    // other than zero, even with spaces around it. Text with trailing letters, such as "12abc", is
    // false, and so is "Yes".
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"True", true}, {"true", true},   {"T", true},      {"tomorrow", true}, {"-1", true},
                 {"2.5", true},  {" 1 ", true},    {"False", false}, {"0", false},       {"", false},
                 {"abc", false}, {"12abc", false}, {"Yes", false}};
    for (const auto& c : cases) EXPECT_EQ(TextToBool(c.text), c.expected) << c.text;
    EXPECT_EQ(BoolToText(true), "True");
    EXPECT_EQ(BoolToText(false), "False");
}

TEST(SettingsValues, LeadingInteger) {
    // A leading fraction rounds half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. An
    // exponent is honoured, so "1e3" gives 1000, while a bare "1e" stops at 1. No digits gives 0,
    // and a value past int's range gives nullopt.
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {{"12", 12},
                 {"12abc", 12},
                 {"abc", 0},
                 {"", 0},
                 {" -7 ", -7},
                 {"2.5", 2},
                 {"3.5", 4},
                 {"-2.5", -2},
                 {"1e3", 1000},
                 {"1e", 1},
                 {"5775.4", 5775},
                 {"99999999999", std::nullopt},
                 {"1e999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.expected) << c.text;
    EXPECT_EQ(LeadingNumber("0.125in"), 0.125);
}

TEST(SettingsValues, LinesAndDates) {
    // A form feed stands in for each CR LF, so several lines fit in one stored value, and
    // unpacking restores them.
    EXPECT_EQ(PackLines("A\r\nB\r\nC"), "A\fB\fC");
    EXPECT_EQ(UnpackLines("A\fB\fC"), "A\r\nB\r\nC");
    EXPECT_EQ(UnpackLines(PackLines("one line")), "one line");

    // Day and month are padded to two digits. A two-digit year such as 26 reads as 2026, and month
    // 13 is rejected.
    EXPECT_EQ(DateToText(QDate(2000, 1, 1)), "01/01/2000");
    EXPECT_EQ(TextToDate("12/31/2026"), QDate(2026, 12, 31));
    EXPECT_EQ(TextToDate("3/4/26"), QDate(2026, 3, 4));
    EXPECT_EQ(TextToDate("13/01/2026"), std::nullopt);
    EXPECT_EQ(TextToDate("yesterday"), std::nullopt);
    EXPECT_EQ(RealToText(5775), "5775");
    EXPECT_EQ(RealToText(0.125), "0.125");
    // The float 1.1f is printed as 1.1, not as its longer widened double digits.
    EXPECT_EQ(RealToText(1.1f), "1.1");
}
