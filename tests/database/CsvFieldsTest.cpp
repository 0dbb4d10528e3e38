/*
 * Tests the CSV import helpers: splitting a record into fields, filling field templates, building
 * an address entry from a record, and finding duplicates. A split record always starts with an
 * empty slot, so the first real field is number 1, which is how the <n> codes in a template
 * address fields. EntryFromRecord splits a record, fills the five templates, and fits the results
 * to the entry's field widths. DuplicateIndex is built over records numbered by their vector
 * position; Find returns the lowest matching number, or 0 when nothing matches.
 */
#include "database/CsvFields.h"
#include "database/CsvImport.h"
#include "database/DuplicateIndex.h"

#include <gtest/gtest.h>

TEST(SplitCsvLine, QuotesVanishDoubledQuotesAreOneAndQuotedCommasStayInTheirField) {
    struct Case {
        QString record;
        QStringList fields;
    };
    // Every expected list starts with the empty slot 0; an empty record still yields one empty
    // field after it, and spaces around unquoted text are kept.
    const Case cases[] = {
        {"\"Smith, John\",\"1 Main St\",", {"", "Smith, John", "1 Main St", ""}},
        {"a,b,c", {"", "a", "b", "c"}},
        {" a , b ", {"", " a ", " b "}},
        {"", {"", ""}},
        {"\"Robert \"\"Bob\"\" Smith\",\"Say \"\"hi\"\"\"", {"", "Robert \"Bob\" Smith", "Say \"hi\""}},
        {"\"\"\"\",\"\"\"\"\"\",\"\"", {"", "\"", "\"\"", ""}},
        {"\"a\"\",\"\"b\",c", {"", "a\",\"b", "c"}}, // a doubled quote does not close the field
        {"a\"\"b,c", {"", "ab", "c"}},               // outside quotes: opened and closed
        {"\"x\"\"", {"", "x\""}},                    // unterminated after a doubled quote
        {"\"x,y\"z,w", {"", "x,yz", "w"}},
        {"a,\"b,c", {"", "a", "b,c"}}, // unterminated: the rest lies inside quotes
        {"\"Doe\nJane\",2", {"", "Doe\nJane", "2"}},
    };
    // The record text is printed with any failure to show which case broke.
    for (const Case& c : cases) EXPECT_EQ(csv::SplitCsvLine(c.record), c.fields) << c.record.toStdString();
}

TEST(SplitCsvLine, TenThousandFields) {
    QStringList values;
    for (int i = 1; i <= 10000; ++i) values << QString::number(i);
    const QStringList fields = csv::SplitCsvLine(values.join(u','));
    // 10,000 values joined by commas split into 10,001 entries, counting slot 0, so there is no
    // cap on the number of fields.
    ASSERT_EQ(fields.size(), 10001);
    EXPECT_EQ(fields[10000], "10000");
}

// Numbers past the last field, zero, negative numbers and numbers too large to hold give an empty
// string. A leading zero, spaces or "3.0" leave the code as literal text. Both 1.5 and 2.5 round
// to field 2. With "<<1>>", only the inner code is replaced.
TEST(FillTemplate, OnlyPlainDecimalCodesAreReplaced) {
    const QStringList fields = {"", "John", "Smith"};
    struct Case {
        QString fieldTemplate, expected;
    };
    const Case cases[] = {
        {"Dr. <2> <1>", "Dr. Smith John"},
        {"<x>", "<x>"},
        {"<03>", "<03>"},
        {"< 3>", "< 3>"},
        {"<2 >", "<2 >"},
        {"<3.0>", "<3.0>"},
        {"<4>", ""}, // past the last field
        {"<0>", ""},
        {"<-1>", ""},
        {"<1.5>", "Smith"}, // rounded half to even
        {"<2.5>", "Smith"},
        {"<99999999999999999999>", ""},
        {"<<1>>", "<John>"},
        {"<1", "<1"},
        {"a>b<", "a>b<"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv::FillTemplate(c.fieldTemplate, fields), c.expected) << c.fieldTemplate.toStdString();
}

TEST(EntryFromRecord, FieldsAreCutLineFeedsBecomeCrLfAndCategoriesCapitals) {
    const std::array<QString, 5> templates = {"<1> <1>", "<2>", "<3>", "<4>", "<5>"};
    const QString longName(40, u'n');
    const AddressRecord entry =
        csv::EntryFromRecord(longName + ",\"Jane\n1 Main St\r\nTown\",12345-67890,Tag,abc*defghijk", templates);
    // The template "<1> <1>" doubles the 40-character name into 81 characters, which are then cut
    // to the 50 the name field holds.
    EXPECT_EQ(entry.DisplayName(), (longName + " " + longName).left(50));
    // A lone line feed becomes CRLF, while an existing CRLF is kept as it is rather than doubled.
    EXPECT_EQ(entry.FullAddress(), "Jane\r\n1 Main St\r\nTown");
    EXPECT_EQ(entry.PostnetBarcode(), "12345-67890");
    EXPECT_EQ(entry.EnvelopeTagline(), "Tag");
    // Categories are capitalised and cut to ten characters: "abc*defghijk" becomes "ABC*DEFGHI".
    EXPECT_EQ(entry.Categories(), "ABC*DEFGHI");

    // Cut to 200 before the line feeds grow, and again after.
    const QString address = QString(198, u'a') + "\nb";
    const AddressRecord cut = csv::EntryFromRecord("x,\"" + address + "\"", templates);
    EXPECT_EQ(cut.FullAddress(), QString(198, u'a') + "\r\n");
}

TEST(EntryFromRecord, CategoriesInCapitalsThatTheRecordCanHold) {
    const std::array<QString, 5> templates = {"<1>", "<2>", "<3>", "<4>", "<5>"};
    const auto categories = [&](const QString& field) {
        return csv::EntryFromRecord("\"Smith\",\"1 Main St\",,,\"" + field + "\"", templates).Categories();
    };
    // A letter is left as it is unless the record can hold its capital: U+0192 and µ stay
    // unchanged, ß stays as one character so ten still fit, and é and ÿ become É and U+0178.
    EXPECT_EQ(categories(QString("\u0192")), QString("\u0192"));
    EXPECT_EQ(categories(QString("a\u00b5b")), QString("A\u00b5B"));
    EXPECT_EQ(categories(QString("\u00dfabcdefghi")), QString("\u00dfABCDEFGHI")); // still ten wide
    EXPECT_EQ(categories(QString("\u00e9\u00ff")), QString("\u00c9\u0178"));
}

TEST(DuplicateIndex, FindsTheLowestNumberAndSkipsDeletedSlots) {
    // A record's position in the vector is its number: 0 holds blank lines, 1 is deleted, and 2 to
    // 4 are differently spaced and cased Smiths.
    std::vector<AddressRecord> records = {
        AddressRecord::BlankLines(), AddressRecord::Deleted(),
        AddressRecord::FromFields("  Smith", "a", "", "", ""), AddressRecord::FromFields("Smith", "b", "", "", ""),
        AddressRecord::FromFields("smith", "c", "", "", "")};
    DuplicateIndex byName(MatchField::DisplayName, records);
    // Spaces around the name are ignored, so "Smith  " matches both 2 and 3, and the lower number,
    // 2, is returned.
    EXPECT_EQ(byName.Find(AddressRecord::FromFields("Smith  ", "z", "", "", "")), 2);
    EXPECT_EQ(byName.Find(AddressRecord::FromFields("SMITH", "z", "", "", "")), 0); // case counts
    // A blank Full Address would match the deleted slot 1 if it were indexed.
    DuplicateIndex byAddress(MatchField::FullAddress, records);
    EXPECT_EQ(byAddress.Find(AddressRecord::FromFields("x", "", "", "", "")), 0);
    // Records added later are indexed as well; with 7 and 9 both holding a blank address, a blank
    // address finds the lower one, 7.
    byAddress.Add(7, AddressRecord::FromFields("x", "", "", "", ""));
    byAddress.Add(9, AddressRecord::FromFields("y", "", "", "", ""));
    EXPECT_EQ(byAddress.Find(AddressRecord::FromFields("q", "", "", "", "")), 7);
    DuplicateIndex whole(MatchField::AllFields, records);
    EXPECT_EQ(whole.Find(records[3]), 3);
    // With all fields compared, a difference in the categories alone means no match.
    EXPECT_EQ(whole.Find(AddressRecord::FromFields("Smith", "b", "", "", "X")), 0);
    // Both fields together, whatever the other three hold.
    DuplicateIndex pair(MatchField::NameAndAddress, records);
    EXPECT_EQ(pair.Find(AddressRecord::FromFields("Smith ", "b", "62701", "Tag", "AB")), 3);
    EXPECT_EQ(pair.Find(AddressRecord::FromFields("Smith", "a", "", "", "")), 2);
    EXPECT_EQ(pair.Find(AddressRecord::FromFields("Smith", "c", "", "", "")), 0);
    EXPECT_EQ(pair.Find(AddressRecord::FromFields("Smit", "hb", "", "", "")), 0)
        << "where the name ends counts";
}
