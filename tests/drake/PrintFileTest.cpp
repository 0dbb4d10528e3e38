/*
 * Tests reading client and K-1 recipient addresses from print files. It covers the mapping between
 * eight-hex-digit file names and taxpayer numbers, the line rules that pick bill address fields,
 * the RTF letters and statements of later years, and the K-1 records located through the rows of
 * K1Rows. Fixture helpers build a head naming the client, followed by bill markers, bill fields,
 * RTF bodies or K-1 records. PrintFileClientFromText and RecipientsFromText parse that text with a
 * year and a case option. PrintFileReader reads the client first and then hands the same text once
 * to ReadPrintFileRecipients, while PrintFileTextReader returns a file's text and counts the
 * encrypted files it cannot read.
 */
#include "DrakeFixtures.h"
#include "drake/BillAddress.h"
#include "drake/DrakePF.h"
#include "drake/K1KeyTable.h"
#include "drake/PrintFileText.h"

#include <gtest/gtest.h>

using namespace drake;
using fixtures::BillFields;
using fixtures::BillMarker;
using fixtures::PrintFileHead;

// A name must be eight hex digits, a dot and three characters, or no number comes out. The year
// picks the layout: 12345678.9AB in 2008 gives 123456789, with the ninth digit taken from the
// extension.
TEST(PrintFileNames, TinsAndNames) {
    const struct {
        const char* name;
        int year;
        const char* tin;
    } names[] = {
        {"CE000000.ABC", 2009, "000000001"}, {"00ECB570.XYZ", 2024, "123456789"},
        {"AEACA9B3.P1A", 2016, "999999999"}, {"12345678.9AB", 2008, "123456789"},
        {"ce000000.abc", 2010, "000000001"}, // hex in either case
        {"CE000000ABC", 2009, ""},           {"CE00000.ABCD", 2009, ""},
        {"ZZ000000.ABC", 2009, ""},          {"+E000000.ABC", 2009, ""},
        {"00000000.ABC", 2009, ""}, // below 235: no taxpayer id
    };
    // Each case is checked on its own, and the name is streamed so a failure shows which one.
    for (const auto& c : names) EXPECT_EQ(TinFromPrintFileName(c.name, c.year), c.tin) << c.name;

    const struct {
        const char* tin;
        int year;
        const char* name;
    } tins[] = {
        {"000000001", 2009, "CE000000"}, {"123456789", 2015, "00ECB570"}, {"123456789", 2008, "12345678.9*"},
        {"12345678", 2015, ""},          {"12345678X", 2015, ""},         {"123-45-6789", 2015, ""},
    };
    // The reverse needs exactly nine digits, with no dashes or letters. For 2008, the first eight
    // digits form the name, and the ninth starts the extension, followed by *.
    for (const auto& c : tins) EXPECT_EQ(PrintFileNameFromTin(c.tin, c.year), c.name) << c.tin;
}

// IsBillAddressLine returns Keep, Skip or End. keptAny tells whether an address line has already
// been kept, and it flips several results. A phone number or an upper-case date is skipped before
// any line is kept; after that, the phone number ends the address and the date is kept. MAY 5 is
// skipped while MAYFIELD RD is kept, and Number: 12 ends while NUMBER:12 is kept.
TEST(PrintFileBill, LineRules) {
    const auto K = BillLine::Keep, S = BillLine::Skip, E = BillLine::End;
    const struct {
        const char* text;
        bool keptAny;
        BillLine expected;
    } cases[] = {
        {"<BITMAP=LOGO.BMP>", false, S},
        {"<FIRM=ACME>", true, S},
        {"<bitmap=LOGO.BMP>", false, K}, // the logo tags must match exactly
        {"JOHN SMITH\t", false, S},
        {"JOHN SMITH", false, K},
        {"SSN 123-45-6789", true, S},
        {"EIN 12-3456789", false, S},
        {"12-34-5678", true, S},
        {"(555) 123-4567", false, S},
        {"(555) 123-4567", true, E},
        {"555-123-4567", false, S},
        {"(555)123-4567", true, E},
        {"*** STATEMENT *** 2024", false, S},
        {"*** statement ***", false, S},
        {"*** STATEMENT ***", true, K},
        {"Tax Year 2024", false, S},
        {"TAX YEAR 2024", true, E},
        {"Tax preparation", true, E},
        {"TAX PREPARATION", false, K},
        {"JANUARY 15, 2024", false, S},
        {"January 15, 2024", false, S},
        {"JANUARY 15, 2024", true, K},
        {"MAYFIELD RD", false, K},
        {"MAY 5", false, S},
        {"email: a@b.example", false, E},
        {"This return was prepared", true, E},
        {"For services rendered", false, E},
        {"Form Name", true, E},
        {"SUMMARY OF CHARGES", true, E},
        {"Preparer: Ann", false, E},
        {"Invoice Date: 1/1/24", true, E},
        {"Invoice No 5", false, E},
        {"Description of Charges", true, E},
        {"Number: 12", true, E},
        {"NUMBER:12", true, K},
        {"", true, S},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBillAddressLine(c.text, c.keptAny), c.expected) << c.text << " kept=" << c.keptAny;
}

// The years span every header size of the bill block. In each one, the logo and date are skipped,
// the phone number ends the address, and 627011234 is hyphenated.
TEST(PrintFileBill, AddressOfEveryHeaderSize) {
    const QStringList fields = {"<BITMAP=C:\\LOGO.BMP>",    "JANUARY 15, 2024", "JOHN SMITH", "12 ELM ST",
                                "SPRINGFIELD IL 627011234", "(555) 123-4567",   "TAIL"};
    for (int year : {1997, 1998, 2005, 2006, 2012, 2013, 2024}) {
        QByteArray text = PrintFileHead("SMITH JOHN") + BillMarker(year);
        // From 2008 on, the fields are followed by the invoice-date text; earlier years get the
        // fields alone.
        if (year >= 2008)
            text += BillFields(fields, year) + "Invoice Date: 01/15/2024";
        else
            text += BillFields(fields, year);
        const PrintFileClient client = PrintFileClientFromText(text, year, 0);
        EXPECT_TRUE(client.found) << year;
        EXPECT_EQ(client.address, "JOHN SMITH\r\n12 ELM ST\r\nSPRINGFIELD IL 62701-1234") << year;
        // The name comes from the head's SMITH JOHN, proper-cased, and not from the bill fields.
        EXPECT_EQ(client.name, "Smith John") << year;
    }
}

TEST(PrintFileBill, DateAfterTheNameIsAnAddressLine) {
    const QByteArray text =
        PrintFileHead("X") + BillMarker(2024) +
        BillFields({"JOHN SMITH", "JANUARY 15, 2024", "SPRINGFIELD IL 62701", "TAX YEAR 2023"}, 2024) +
        "Invoice Date:";
    // The upper-case date follows a kept line, so it is kept as an address line, and TAX YEAR 2023
    // ends the address.
    EXPECT_EQ(PrintFileClientFromText(text, 2024, 0).address,
              "JOHN SMITH\r\nJANUARY 15, 2024\r\nSPRINGFIELD IL 62701");
}

TEST(PrintFileBill, BadBlocksGiveNoAddress) {
    const QByteArray name = PrintFileHead("SMITH JOHN");
    // The fields run out before a field ends the address.
    QByteArray cut =
        name + BillMarker(2010) + BillFields({"JOHN SMITH", "12 ELM ST"}, 2010) + "Invoice Date:";
    // Removes the 13 characters of Invoice Date:, so the text ends right after the last field.
    cut.chop(13);
    // A length byte pointing past the end of the text.
    QByteArray pastEnd = name + BillMarker(2010) + BillFields({"JOHN SMITH"}, 2010);
    pastEnd[pastEnd.size() - 10 - 8 + 3] = char(200);
    // The head alone, its first ten bytes and empty text also give no address, and none of them
    // may fail.
    for (const QByteArray& text : {cut, pastEnd, name, name.left(10), QByteArray()}) {
        const PrintFileClient client = PrintFileClientFromText(text, 2010, 0);
        EXPECT_FALSE(client.found);
        EXPECT_TRUE(client.address.isEmpty());
    }
    EXPECT_EQ(PrintFileClientFromText(name, 2010, 0).name, "Smith John")
        << "the name comes without an address";
}

TEST(PrintFileBill, MarkerWithoutInvoiceOrLetterIsPassedOver) {
    const QByteArray first =
        BillMarker(2016) + QByteArray(60, 'x') + "LETTER  {\\rtf1" + QByteArray(700, 'y');
    const QByteArray second = BillMarker(2016) +
                              BillFields({"MARY JONES", "1 OAK AVE", "DALLAS TX 75201", "Preparer"}, 2016) +
                              "Invoice Date:";
    const PrintFileClient client =
        PrintFileClientFromText(PrintFileHead("JONES MARY") + first + second, 2016, 0);
    EXPECT_EQ(client.address, "MARY JONES\r\n1 OAK AVE\r\nDALLAS TX 75201");
}

namespace {

// Builds an RTF letter whose address cell follows a Date cell. From 2019 the cell marker has a
// space and CRLF after \cellx9990, which is how the generations are told apart.
QByteArray Letter(int year, const QByteArray& cell) {
    const QByteArray marker = year >= 2019 ? "\\cellx9990 \r\n\\pard\\intbl" : "\\cellx9990\\pard\\intbl";
    return BillMarker(year) + "LETTER  {\\rtf1\\ansi " + marker + " \\b Date\\cell " + marker + cell;
}

// Builds a Statement of Account whose address lines follow a two-cell table. The end is \trowd
// from 2019 and \pard\qc before, then Total.
QByteArray Statement(int year, const QByteArray& lines) {
    const bool newer = year >= 2019;
    const QByteArray table = newer ? "\\cellx2979 \r\n\\pard\\intbl" : "\\cellx2979\\pard\\intbl";
    const QByteArray end = newer ? "\\trowd" : "\\pard\\qc ";
    return BillMarker(year) + "LETTER  {\\rtf1 Statement of Account " + table + " x " + table +
           " y\\pard\\par\r\n" + lines + end + "Total";
}

} // namespace

TEST(PrintFileRtf, LettersAndStatementsOfBothGenerations) {
    const QByteArray cell =
        " JOHN SMITH \\par\r\n\\par\r\n\\f1 12 ELM ST\\par\r\nSPRINGFIELD, IL  627011234\\cell \\row";
    const QByteArray statementLines =
        "JOHN SMITH\\par\r\n\\par\r\n12 ELM ST\\par\r\nSPRINGFIELD, IL  627011234\\par\r\n";
    const QString expected = "JOHN SMITH\r\n12 ELM ST\r\nSPRINGFIELD, IL  62701-1234";
    // Letters are read from 2014 and statements are checked from 2015. Empty \par lines and the
    // \f1 control word are dropped, and the ZIP is hyphenated.
    for (int year : {2014, 2018, 2019, 2024}) {
        EXPECT_EQ(PrintFileClientFromText(PrintFileHead("SMITH") + Letter(year, cell), year, 0).address,
                  expected)
            << year;
        if (year >= 2015) {
            EXPECT_EQ(
                PrintFileClientFromText(PrintFileHead("SMITH") + Statement(year, statementLines), year, 0)
                    .address,
                expected)
                << year;
        }
    }
    // The other generation's markers are not found.
    EXPECT_FALSE(PrintFileClientFromText(PrintFileHead("SMITH") + Letter(2018, cell), 2019, 0).found);
    EXPECT_FALSE(
        PrintFileClientFromText(PrintFileHead("SMITH") + Statement(2019, statementLines), 2018, 0).found);
    // Before 2014 a letter is no address.
    EXPECT_FALSE(PrintFileClientFromText(PrintFileHead("SMITH") + Letter(2013, cell), 2013, 0).found);
}

TEST(PrintFileRtf, BrokenRtfGivesNoAddress) {
    // A cell with no \cell end, a statement cut before \trowd, and a letter with only one marker
    // each give no address.
    const QByteArray noCellEnd = Letter(2020, " JOHN SMITH\\par\r\n12 ELM ST");
    QByteArray noEnd = Statement(2020, "JOHN SMITH\\par\r\n");
    noEnd.truncate(noEnd.indexOf("\\trowd"));
    const QByteArray oneMarker =
        BillMarker(2020) + "LETTER  {\\rtf1 \\cellx9990 \r\n\\pard\\intbl JOHN\\cell ";
    for (const QByteArray& body : {noCellEnd, noEnd, oneMarker})
        EXPECT_FALSE(PrintFileClientFromText(PrintFileHead("SMITH") + body, 2020, 0).found);
}

TEST(PrintFileRtf, CaseOptionApplies) {
    const QByteArray cell = " JOHN SMITH\\par\r\nSPRINGFIELD, IL  62701\\cell ";
    // Case option 2 proper-cases RTF addresses as well.
    EXPECT_EQ(PrintFileClientFromText(PrintFileHead("SMITH") + Letter(2020, cell), 2020, 2).address,
              "John Smith\r\nSpringfield, IL  62701");
}

namespace {

// Gives the three-letter kind written into the head for each form, and empty text for any value
// outside the three.
const char* FormKind(K1Form form) {
    switch (form) {
    case K1Form::Partnership: return "PTR";
    case K1Form::SCorporation: return "SBS";
    case K1Form::Fiduciary: return "FID";
    }
    return "";
}

// The defaults make a full US address. city2, province and country stay empty, so only the foreign
// cases write those keys.
struct RecipientValues {
    QByteArray name = "PAT PARTNER", name2 = "ATTN TAX", street = "1 MAIN ST", city = "SPRINGFIELD", city2,
               state = "IL", zip = "627011234", province, country;
};

// One K-1 record holding every key the row reads, followed by the end marker.
QByteArray K1Record(const K1Row& row, int version, const RecipientValues& v, bool useSecondStreet = false) {
    using fixtures::K1Field;
    QByteArray r = fixtures::SectionMarker(row) + "\x01\x02";
    r += K1Field(row.name, version, v.name);
    // Optional keys are written only when the row uses them, and city2, province and country also
    // need a value.
    if (row.name2.Used()) r += K1Field(row.name2, version, v.name2);
    // useSecondStreet writes the street under street2 instead, for rows that carry both keys.
    r += K1Field(useSecondStreet ? row.street2 : row.street, version, v.street);
    r += K1Field(row.city, version, v.city);
    if (row.city2.Used() && !v.city2.isEmpty()) r += K1Field(row.city2, version, v.city2);
    if (row.state.Used()) r += K1Field(row.state, version, v.state);
    if (row.zip.Used()) r += K1Field(row.zip, version, v.zip);
    if (row.province.Used() && !v.province.isEmpty()) r += K1Field(row.province, version, v.province);
    if (row.country.Used() && !v.country.isEmpty()) r += K1Field(row.country, version, v.country);
    // endMarker is copied by its size, so the whole marker is kept even if it holds a zero byte.
    return r + QByteArray(row.endMarker.data(), qsizetype(row.endMarker.size()));
}

QByteArray K1File(const K1Row& row, int version, const QByteArray& records) {
    // The version goes into the head as two digits, so version 5 is written as 05.
    const QByteArray v = QByteArray::number(version).rightJustified(2, '0');
    return PrintFileHead("ACME PARTNERS", FormKind(row.form), v) + records;
}

} // namespace

// Every row is tried with every version in its range, using two identical records per file. The
// expected address is built from the keys the row uses, and a ZIP follows the state after a single
// space, unlike the two spaces of the e-file text.
TEST(PrintFileRecipients, EveryRowOfTheKeyTable) {
    int rows = 0;
    for (const K1Row& row : K1Rows()) {
        ++rows;
        for (int version = row.firstVersion; version <= row.lastVersion; ++version) {
            const RecipientValues v;
            const QByteArray text =
                K1File(row, version, K1Record(row, version, v) + K1Record(row, version, v));
            // Case option 0 keeps the address in its stored capitals, while the name is
            // proper-cased.
            const PrintFileRecipients got = RecipientsFromText(text, 0);
            const std::string where = "version " + std::to_string(version) + " " + FormKind(row.form);
            ASSERT_TRUE(got.found) << where;
            ASSERT_EQ(got.names.size(), 2) << where;
            EXPECT_EQ(got.names[0], "Acme Partners K1: Pat Partner") << where;
            QString expected = "PAT PARTNER\r\n";
            if (row.name2.Used()) expected += "ATTN TAX\r\n";
            expected += "1 MAIN ST\r\nSPRINGFIELD";
            if (row.state.Used()) expected += ", IL";
            if (row.zip.Used()) expected += " 62701-1234";
            EXPECT_EQ(got.addresses[0], expected) << where;
            EXPECT_EQ(got.addresses[1], expected) << where;
        }
    }
    // The table holds 39 rows, so a changed table fails here even if every row parses.
    EXPECT_EQ(rows, 39);
}

TEST(PrintFileRecipients, ForeignRecipients) {
    // Version 21, form 1120S: the first city key holds the province, the
    // second the city, the state key the country code.
    const K1Row* row = FindK1Row(21, K1Form::SCorporation);
    // Values are placed in the keys the way the comment above describes for this row.
    RecipientValues toronto;
    toronto.city = "ON";
    toronto.city2 = "Toronto";
    toronto.state = "CA";
    toronto.zip = "m5v 2t6";
    PrintFileRecipients got = RecipientsFromText(K1File(*row, 21, K1Record(*row, 21, toronto)), 0);
    ASSERT_EQ(got.addresses.size(), 1);
    // The postal code m5v 2t6 is upper-cased, and CA becomes CANADA. The order is city, province,
    // country, then postal code.
    EXPECT_EQ(got.addresses[0], "PAT PARTNER\r\nATTN TAX\r\n1 MAIN ST\r\nToronto, ON, CANADA M5V 2T6");

    // The same for fiduciaries; a partnership of version 21 has no such keys.
    row = FindK1Row(21, K1Form::Fiduciary);
    // value(0) gives empty text for a missing address, so a row without these keys fails the
    // comparison and does not crash.
    got = RecipientsFromText(K1File(*row, 21, K1Record(*row, 21, toronto)), 0);
    EXPECT_EQ(got.addresses.value(0), "PAT PARTNER\r\nATTN TAX\r\n1 MAIN ST\r\nToronto, ON, CANADA M5V 2T6");

    // A province key makes the record foreign; the country key names the country.
    row = FindK1Row(6, K1Form::SCorporation);
    RecipientValues paris;
    paris.city = "PARIS";
    paris.province = "IDF";
    paris.country = "FR";
    paris.zip = "75008";
    got = RecipientsFromText(K1File(*row, 6, K1Record(*row, 6, paris)), 0);
    EXPECT_EQ(got.addresses.value(0), "PAT PARTNER\r\nATTN TAX\r\n1 MAIN ST\r\nPARIS, IDF, FRANCE 75008");

    // Without a country key the state value is the country code.
    paris.country.clear();
    paris.state = "GM";
    got = RecipientsFromText(K1File(*row, 6, K1Record(*row, 6, paris)), 0);
    EXPECT_EQ(got.addresses.value(0), "PAT PARTNER\r\nATTN TAX\r\n1 MAIN ST\r\nPARIS, IDF, GERMANY 75008");

    // Version 21 1120S without the first street key uses the second.
    row = FindK1Row(21, K1Form::SCorporation);
    got = RecipientsFromText(K1File(*row, 21, K1Record(*row, 21, RecipientValues{}, true)), 0);
    EXPECT_EQ(got.addresses.value(0), "PAT PARTNER\r\nATTN TAX\r\n1 MAIN ST\r\nSPRINGFIELD, IL 62701-1234");
}

TEST(PrintFileRecipients, RecordsAreCutAtTheirEnd) {
    // Keys after the end marker belong to no record.
    const K1Row* row = FindK1Row(5, K1Form::Fiduciary);
    QByteArray record = K1Record(*row, 5, RecipientValues{});
    // Removes the city key before the end marker and adds it after, so the address ends with an
    // empty city line.
    record.replace(fixtures::K1Field(row->city, 5, "SPRINGFIELD"), QByteArray());
    record += fixtures::K1Field(row->city, 5, "AFTER END");
    PrintFileRecipients got = RecipientsFromText(K1File(*row, 5, record), 0);
    EXPECT_EQ(got.addresses.value(0), "PAT PARTNER\r\nATTN TAX\r\n1 MAIN ST\r\n");

    // Without an end marker a record is read to its 1500th character.
    row = FindK1Row(16, K1Form::Partnership);
    RecipientValues far;
    // With no end marker, the 1500 spaces push the city beyond the part of the record that is
    // read.
    QByteArray cut = fixtures::SectionMarker(*row) + fixtures::K1Field(row->name, 16, far.name) +
                     fixtures::K1Field(row->street, 16, far.street) + QByteArray(1500, ' ') +
                     fixtures::K1Field(row->city, 16, far.city);
    got = RecipientsFromText(K1File(*row, 16, cut), 0);
    EXPECT_EQ(got.addresses.value(0), "PAT PARTNER\r\n1 MAIN ST\r\n");
}

TEST(PrintFileRecipients, WhatGivesNone) {
    const K1Row* row = FindK1Row(22, K1Form::Partnership);
    const QByteArray good = K1Record(*row, 22, RecipientValues{});
    const struct {
        QByteArray text;
        bool found;
        int count;
    } cases[] = {
        {PrintFileHead("ACME", "IND", "22") + good, false, 0},
        {PrintFileHead("ACME", "PTR", "23") + good, false, 0},
        {PrintFileHead("ACME", "PTR", "2x") + good, false, 0},
        {PrintFileHead("ACME", "PTR", "22").left(36), false, 0},
        {PrintFileHead("ACME", "PTR", "22"), false, 0},
        // A record without its name gives an empty name and a blank address.
        {PrintFileHead("ACME", "PTR", "22") + fixtures::SectionMarker(*row) + "junk", true, 1},
    };
    for (const auto& c : cases) {
        const PrintFileRecipients got = RecipientsFromText(c.text, 0);
        EXPECT_EQ(got.found, c.found) << c.text.toStdString();
        EXPECT_EQ(got.names.size(), c.count);
    }
    // The nameless case gives one empty name and an address made only of the line break after the
    // missing name.
    const PrintFileRecipients nameless = RecipientsFromText(cases[5].text, 0);
    EXPECT_EQ(nameless.names.value(0), "");
    EXPECT_EQ(nameless.addresses.value(0), "\r\n");

    // Keys at the very end of the text, without their length byte or text.
    for (int cut = 1; cut <= 6; ++cut) {
        // Cuts the text 1 to 6 bytes into the street key. Parsing must not fail, and the name read
        // before the cut must survive.
        QByteArray text =
            K1File(*row, 22, good.left(good.indexOf(fixtures::K1Field(row->street, 22, "1 MAIN ST")) + cut));
        EXPECT_NO_FATAL_FAILURE(RecipientsFromText(text, 0));
        EXPECT_EQ(RecipientsFromText(text, 0).names.value(0), "Acme Partners K1: Pat Partner");
    }
}

TEST(PrintFileReader, KeepsTheTextForTheRecipientsOnce) {
    fixtures::DrakeDrive drive(2014);
    const K1Row* row = FindK1Row(14, K1Form::SCorporation);
    const QByteArray text = PrintFileHead("ACME INC", "SBS", "14") + BillMarker(2014) +
                            BillFields({"ACME INC", "5 PINE RD", "AUSTIN TX 78701", "Preparer"}, 2014) +
                            "Invoice Date:" + K1Record(*row, 14, RecipientValues{});
    const QString path = drive.Write("DRAKE14/PF/00ECB570.S00", text);
    const DrakeAccess access = drive.Access();
    PrintFileReader reader(access);
    // The reader keeps the print file's text after reading the client, for the recipient call that
    // follows.
    const PrintFileClient client = reader.ReadPrintFileClient(path);
    EXPECT_EQ(client.address, "ACME INC\r\n5 PINE RD\r\nAUSTIN TX 78701");
    EXPECT_EQ(client.name, "Acme Inc");
    EXPECT_EQ(reader.ReadPrintFileRecipients().names, QStringList{"Acme Inc K1: Pat Partner"});
    // The first recipient call takes the kept text, so a second call finds nothing until another
    // client is read.
    EXPECT_FALSE(reader.ReadPrintFileRecipients().found) << "the text was taken";
}

// Only files without their marker need Drake's library; those it cannot
// turn into text are counted, with the reason.
TEST(PrintFileText, EncryptedYearsNeedTheLibraryOnlyForEncryptedFiles) {
    fixtures::DrakeDrive drive(2024);
    // plain contains SUMMARY, as the plain 2024 print file below does, and is returned as it is.
    // secret lacks it.
    const QString plain = drive.Write("DRAKE24/PF/plain", "xx SUMMARY xx");
    const QString secret = drive.Write("DRAKE24/PF/secret", "scrambled");
    const DrakeAccess access = drive.Access();
    PrintFileTextReader reader(access);
    EXPECT_EQ(reader.Read(plain), "xx SUMMARY xx") << "read without the library or its folder";
    EXPECT_TRUE(reader.Read(secret).isEmpty());
    // The second argument replaces the text that marks a file as plain.
    EXPECT_EQ(reader.Read(secret, "scram"), "scrambled") << "the marker is the caller's";
    EXPECT_TRUE(reader.Read(drive.Path("DRAKE24/PF/missing")).isEmpty());
    EXPECT_TRUE(reader.Read(drive.Path("DRAKE24/PF")).isEmpty()) << "a folder";
    EXPECT_TRUE(reader.Read(drive.Write("DRAKE24/PF/empty", "")).isEmpty());
    // Only secret is counted. The missing file, the folder and the empty file give empty text but
    // are not counted.
    EXPECT_EQ(reader.Skipped().count, 1) << "missing, unreadable and empty files are no encrypted ones";
    EXPECT_EQ(reader.Skipped().reason, "Drake's library DRKENCLIB.DLL was not found in C:\\DRAKE24\\FT.");

    // A stub library file is now present but cannot be called, so the skip reason changes while
    // the count stays 1.
    drive.Write("DRAKE24/FT/DRKENCLIB.DLL", "MZ");
    PrintFileTextReader withLibrary(access);
    EXPECT_EQ(withLibrary.Read(plain), "xx SUMMARY xx");
    EXPECT_TRUE(withLibrary.Read(secret).isEmpty()) << "no decrypter";
    EXPECT_EQ(withLibrary.Skipped().count, 1);
    EXPECT_EQ(withLibrary.Skipped().reason, "Drake's library cannot be called on this computer.");

    // Before 2016 no marker or library is needed, and any text is returned.
    fixtures::DrakeDrive older(2015);
    PrintFileTextReader plainYear(older.Access());
    EXPECT_EQ(plainYear.Read(older.Write("DRAKE15/PF/any", "scrambled")), "scrambled") << "before 2016";
    EXPECT_EQ(plainYear.Skipped().count, 0);
}

TEST(PrintFileClient, APlainPrintFileOf2024WithoutDrakesLibrary) {
    fixtures::DrakeDrive drive(2024);
    const QByteArray text =
        PrintFileHead("SMITH JOHN") + BillMarker(2024) +
        BillFields({"JOHN SMITH", "12 ELM ST", "SPRINGFIELD IL 627011234", "Preparer"}, 2024) +
        "Invoice Date: SUMMARY";
    const QString path = drive.Write("DRAKE24/PF/00ECB570.I00", text);
    const DrakeAccess access = drive.Access();
    PrintFileReader reader(access);
    const PrintFileClient client = reader.ReadPrintFileClient(path);
    EXPECT_TRUE(client.found);
    EXPECT_EQ(client.address, "JOHN SMITH\r\n12 ELM ST\r\nSPRINGFIELD IL 62701-1234");
    EXPECT_EQ(reader.Skipped().count, 0);
    // Reading a plain file must not create the library's folder.
    EXPECT_FALSE(QFileInfo::exists(drive.Root() + "/DRAKE24/FT"));
}

TEST(PrintFileText, HugeFilesArePassedOver) {
    fixtures::DrakeDrive drive(2014);
    const QString path = drive.Write("DRAKE14/PF/CE000000.I00", "SMITH JOHN");
    QFile file(path);
    // Pushes the file far past the size the reader accepts, so it is passed over without being
    // read.
    ASSERT_TRUE(file.resize(100 << 20)); // sparse: no 100 MB written
    EXPECT_TRUE(ReadPrintFileText(drive.Access(), path).isEmpty());
    ASSERT_TRUE(file.resize(1000));
    // Shrunk back to 1000 bytes, the file is read again, starting with the text written first.
    EXPECT_TRUE(ReadPrintFileText(drive.Access(), path).startsWith("SMITH JOHN"));
}

TEST(PrintFileBill, BytesWindowsLeavesUndefined) {
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character; they pass as they are.
    const QByteArray text = PrintFileHead("CAF\x81 \x8D\x8F") + BillMarker(2024) +
                            BillFields({QString::fromLatin1("CAF\x90 INC"), QString::fromLatin1("1 \x9D ST"),
                                        "DALLAS TX 75201", "Preparer"},
                                       2024) +
                            "Invoice Date:";
    // Option 2 proper-cases the letters but leaves each undefined byte as the character with the
    // same code.
    const PrintFileClient client = PrintFileClientFromText(text, 2024, 2);
    EXPECT_EQ(client.address,
              QString("Caf") + QChar(0x90) + " Inc\r\n1 " + QChar(0x9D) + " St\r\nDallas TX 75201");
}
