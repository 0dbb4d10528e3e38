/*
 * Table-driven tests of the address text functions, where each failing case reports its input.
 * They pin down the proper-casing of names and address blocks, the case options of ApplyDrakeCase,
 * the lookup of country codes and the hyphenation of ZIP+4 codes.
 */
#include "address/AddressText.h"

#include <gtest/gtest.h>

using namespace address;

// The cases show that Mc and Mac capitalise the next letter whatever follows, as in "MacHine".
// Hyphens and apostrophes start a new word. Some short words stay in capitals (CO, NW, PO, IN, OR)
// while others (BO, RM) do not, and c/o, dba and d/b/a become lower case.
TEST(ToProperCase, AddressExamples) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"JOHN A MCDONALD III", "John A McDonald III"},
        {"MARY O'BRIEN-SMITH", "Mary O'Brien-Smith"},
        {"ACME CO., LLC", "Acme CO., LLC"},
        {"MACK TRUCKING", "MacK Trucking"},
        {"MACHINE SHOP", "MacHine Shop"},
        {"C/O JANE DOE", "c/o Jane Doe"},
        {"SMITH DBA SMITH PLUMBING", "Smith dba Smith Plumbing"},
        {"SMITH D/B/A PLUMBING", "Smith d/b/a Plumbing"},
        {"PO BOX 12", "PO Box 12"},
        {"P.O. BOX 12", "P.O. Box 12"},
        {"123 MAIN ST NW", "123 Main St NW"},
        {"APO AE 09012", "APO AE 09012"},
        {"1ST AVE", "1st Ave"},
        {"COME IN OR ME OK HI PA DE", "Come IN OR ME OK HI PA DE"},
        {"JONES-", "Jones-"},
        {"SMITH--JONES-LEE", "Smith--Jones-Lee"},
        {"MC", "Mc"},
        {"MAC", "Mac"},
        {"O'", "O'"},
        {"jane doe\r\n12 elm st\r\nspringfield, il 62701-1234",
         "Jane Doe\r\n12 Elm St\r\nSpringfield, IL 62701-1234"},
        // Two letters after the city's comma are a state or province code.
        {"JOHN DOE\r\n1 KING ST\r\nTORONTO, ON  M5V 2T6\r\nCANADA",
         "John Doe\r\n1 King St\r\nToronto, ON  M5v 2t6\r\nCanada"},
        {"PAT LEE\r\n2 B ST\r\nVANCOUVER,  BC, CANADA", "Pat Lee\r\n2 B St\r\nVancouver,  BC, Canada"},
        {"ACME, BO CO\r\nSUITE 5, RM 2\r\nPARIS, 75008", "Acme, Bo CO\r\nSuite 5, Rm 2\r\nParis, 75008"},
        {"DAVIS, ED", "Davis, Ed"},                                   // one line is a name, with no city
        {"JOHN DOE\r\nQUEBEC, QC, ON", "John Doe\r\nQuebec, QC, On"}, // the word after the first comma only
        {"ACME\tWIDGETS", "Acme\tWidgets"},                           // a tab starts a word too
        {"ACME/WIDGETS", "Acme/widgets"},                             // a slash does not
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToProperCase(c.in, false), c.out) << c.in;
}

// Runs of three or more spaces shrink to two, and two stay as they are. With keep set to false,
// only spaces at the ends of the whole text are trimmed, so the second line's indent stays.
TEST(ToProperCase, Spaces) {
    const struct {
        const char* in;
        bool keep;
        const char* out;
    } cases[] = {
        {"JOHN     SMITH", false, "John  Smith"}, {"JOHN   SMITH", false, "John  Smith"},
        {"JOHN  SMITH", false, "John  Smith"},    {" JOHN SMITH ", false, "John Smith"},
        {" JOHN SMITH ", true, " John Smith "},   {"\tJOHN", false, "\tJohn"}, // only spaces are trimmed
        {"A   B\r\n  C", false, "A  B\r\n  C"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToProperCase(c.in, c.keep), c.out) << c.in;
}

TEST(ApplyDrakeCase, Options) {
    const QString text = " JOHN mcdonald \r\nPO BOX 5 ";
    // With ProperCase the end spaces are kept, which ToProperCase with keep set to false would
    // trim.
    EXPECT_EQ(ApplyDrakeCase(text, DrakeDefault), text);
    EXPECT_EQ(ApplyDrakeCase(text, 7), text) << "unknown options leave the text alone";
    EXPECT_EQ(ApplyDrakeCase(text, UpperCase), " JOHN MCDONALD \r\nPO BOX 5 ");
    EXPECT_EQ(ApplyDrakeCase(text, ProperCase), " John McDonald \r\nPO Box 5 ");
    EXPECT_EQ(ApplyDrakeCase(QString("stra\u00dfe \u0192"), UpperCase), QString("STRA\u00dfE \u0192"))
        << "capitals stay within Windows-1252";
}

// Codes match in any case and are not ISO 3166 ones (AS gives AUSTRALIA, GM gives GERMANY). An
// unknown code comes back upper-cased.
TEST(CountryNameFromCode, Lookups) {
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"gm", "GERMANY"},
                 {"AS", "AUSTRALIA"},
                 {"SZ", "SWITZERLAND"},
                 {"UK", "UNITED KINGDOM"},
                 {"CA", "CANADA"},
                 {"IV", "COTE D'IVOIRE"},
                 {"SX", "SOUTH GEORGIA AND SOUTH SANDWICH IS"},
                 {"ZI", "ZIMBABWE"},
                 {"AF", "AFGHANISTAN"},
                 {"qq", "QQ"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(CountryNameFromCode(c.code), c.name) << c.code;
}

// Only a trailing run of exactly nine digits gets a hyphen after the fifth digit. Eight or ten
// digits, a hyphen already there or a letter among the digits leave it unchanged. The line is
// trimmed in every case.
TEST(HyphenateZip9, Lines) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Springfield IL 627011234", "Springfield IL 62701-1234"},
        {"  Springfield IL 627011234  ", "Springfield IL 62701-1234"},
        {"627011234", "62701-1234"},
        {"Springfield IL 62701123", "Springfield IL 62701123"},
        {"Springfield IL 6270112345", "Springfield IL 6270112345"},
        {"Springfield IL 62701-1234", "Springfield IL 62701-1234"},
        {"Springfield IL 6270A1234", "Springfield IL 6270A1234"},
        {" Springfield ", "Springfield"},
    };
    for (const auto& c : cases) {
        // HyphenateZip9 edits its argument in place, so each case works on a copy.
        QString line = c.in;
        HyphenateZip9(line);
        EXPECT_EQ(line, c.out) << c.in;
    }
}
