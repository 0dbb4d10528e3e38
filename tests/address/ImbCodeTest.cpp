/*
 * Checks the Intelligent Mail barcode helpers. BarStates is compared against the Postal Service's
 * published bar sequences and tested on input it must refuse. TrackingProblem is checked for its
 * message on each malformed field, RoutingDigits for how it reads the routing box, and
 * HumanReadable for its spaced line.
 */
#include "address/ImbCode.h"

#include <gtest/gtest.h>

using imb::TrackingCode;

// The examples the Postal Service publishes with the barcode's definition,
// typed from it: independent of the library that encodes them.
TEST(ImbCode, PublishedExamples) {
    // One 20-digit tracking code is used with four routing codes of 0, 5, 9 and 11 digits, the
    // lengths BarStates accepts. Each expected string holds 65 states.
    const QString tracking = "01234567094987654321";
    const struct {
        const char* routing;
        const char* states;
    } cases[] = {
        {"", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
        {"01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
        {"012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
        {"01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
    };
    for (const auto& c : cases) EXPECT_EQ(imb::BarStates(tracking, c.routing), c.states) << c.routing;
}

// An empty string from BarStates means the code cannot be encoded. That happens with a tracking
// code other than 20 digits, a Barcode ID whose second digit is above 4, any non-digit, or a
// routing code not of 0, 5, 9 or 11 digits.
TEST(ImbCode, CodesThatCannotBeEncodedGiveNoStates) {
    const struct {
        const char* tracking;
        const char* routing;
    } cases[] = {
        {"0123456709498765432", ""},        // 19 digits
        {"012345670949876543210", ""},      // 21 digits
        {"05234567094987654321", ""},       // Barcode ID's second digit above 4
        {"0123456709498765432x", ""},       // not a digit
        {"01234567094987654321", "0123"},   // routing of 4 digits
        {"01234567094987654321", "012345"}, // routing of 6 digits
        {"01234567094987654321", "0123456789"},
        {"01234567094987654321", "01234-"},
    };
    for (const auto& c : cases) EXPECT_EQ(imb::BarStates(c.tracking, c.routing), "") << c.tracking << " " << c.routing;
}

// The fields are checked in order, so "0a" reports the two-digit rule rather than the second-digit
// rule, and a five-digit Mailer ID is reported before its ten-digit serial. Mailer ID and serial
// lengths must pair as 6+9 or 9+6, so every accepted code has 2+3+6+9 = 2+3+9+6 = 20 digits, which
// the loop checks.
TEST(ImbCode, TrackingCodeRules) {
    const struct {
        TrackingCode code;
        const char* problem;
    } cases[] = {
        {{"01", "234", "567094", "987654321"}, ""},
        {{"00", "270", "123456789", "200800"}, ""},
        {{"04", "270", "123456", "000000001"}, ""},
        {{"05", "270", "123456", "000000001"}, "The second digit of the Barcode ID must be 0 to 4."},
        {{"1", "270", "123456", "000000001"}, "The Barcode ID must be two digits."},
        {{"0a", "270", "123456", "000000001"}, "The Barcode ID must be two digits."},
        {{"00", "27", "123456", "000000001"}, "The Service Type ID must be three digits."},
        {{"00", "270", "12345", "0000000012"}, "The Mailer ID must be six or nine digits."},
        {{"00", "270", "1234567", "00000001"}, "The Mailer ID must be six or nine digits."},
        {{"00", "270", "123456", "000001"}, "With a six-digit Mailer ID the serial number must be nine digits."},
        {{"00", "270", "123456789", "000000001"},
         "With a nine-digit Mailer ID the serial number must be six digits."},
        {{"00", "270", "123456789", "00000x"}, "With a nine-digit Mailer ID the serial number must be six digits."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imb::TrackingProblem(c.code), c.problem) << c.code.Digits().toStdString();
        if (QString(c.problem).isEmpty()) {
            EXPECT_EQ(c.code.Digits().size(), 20);
        }
    }
}

// RoutingDigits trims spaces and drops the one dash. An empty box is a valid empty routing code,
// while 4, 7 or 10 digits or any letter gives nullopt.
TEST(ImbCode, RoutingCodeFromTheBarcodeBox) {
    const struct {
        const char* text;
        std::optional<QString> routing;
    } cases[] = {
        {"", QString("")},
        {"78701", QString("78701")},
        {"78701-1234", QString("787011234")},
        {"78701-123456", QString("78701123456")},
        {" 78701 ", QString("78701")},
        {"7870", std::nullopt},
        {"78701-12", std::nullopt},
        {"78701-12345", std::nullopt},
        {"TX 78701", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(imb::RoutingDigits(c.text), c.routing) << c.text;
}

// HumanReadable separates the four tracking fields with spaces and adds the routing code after one
// more space only when it is not empty.
TEST(ImbCode, HumanReadableLineGroupsTheFields) {
    const TrackingCode code{"01", "234", "567094", "987654321"};
    EXPECT_EQ(imb::HumanReadable(code, ""), "01 234 567094 987654321");
    EXPECT_EQ(imb::HumanReadable(code, "01234567891"), "01 234 567094 987654321 01234567891");
}
