/*
 * Tests the loaders that fill a DrakeClientList from tax data on a drive that DrakeDrive builds in
 * a temporary folder: the CSM client database, print files and e-files for calculated returns, the
 * CLIENT.TXT export list, and the federal and state filing-address tables. Each loader replaces
 * the list's contents, numbers entries from 1 and returns a caption, plus a message with title,
 * icon and help topic when a file cannot be read or files were skipped. The fixtures build records
 * byte by byte, so each test checks the names, address blocks, categories and barcodes read back
 * from those bytes. FilingRecord and WriteFilingFiles place filing-address fields using the
 * per-year FilingAddressLayout, so the records follow the same offsets as the loader's layout.
 */
#include "drake/ClientSources.h"
#include "DrakeFixtures.h"
#include "drake/CsmDatabase.h"
#include "drake/DrakeFile.h"
#include "drake/FilingAddresses.h"

#include <gtest/gtest.h>

using namespace drake;
using fixtures::CsmFields;
using fixtures::CsmRecord;
using fixtures::DrakeDrive;

namespace {

// Entries are numbered from 1 to Count, so the loop starts at 1.
QStringList Names(const DrakeClientList& list) {
    QStringList names;
    for (int n = 1; n <= list.Count(); ++n) names << list[n].record.DisplayName();
    return names;
}

} // namespace

TEST(CsmRecords, NamesOfCouples) {
    const struct {
        QByteArray spFirst, spMiddle, spLast, tpSuffix, spSuffix;
        const char* name;
    } cases[] = {
        {"MARY", "B", "SMITH", "", "", "JOHN A & MARY B SMITH"},
        {"MARY", "B", "", "", "", "JOHN A & MARY B SMITH"},
        {"MARY", "B", "JONES", "", "", "JOHN A SMITH & MARY B JONES"},
        {"MARY", "B", "SMITH", "JR", "", "JOHN A SMITH JR & MARY B SMITH"},
        {"MARY", "", "SMITH", "", "SR", "JOHN A SMITH & MARY SMITH SR"},
        {"", "", "", "", "", "JOHN A SMITH"},
    };
    for (const auto& c : cases) {
        CsmFields f;
        f.spFirst = c.spFirst;
        f.spMiddle = c.spMiddle;
        f.spLast = c.spLast;
        f.tpSuffix = c.tpSuffix;
        f.spSuffix = c.spSuffix;
        // With the spouse fields empty the record gives JOHN A SMITH as the taxpayer. The spouse
        // shares the last name only when the spouse's last name is empty or the same and neither
        // has a suffix; otherwise both names are written in full.
        const CsmEntry entry = ReadCsmRecord(CsmRecord(f).constData(), QDate(2024, 1, 1), kAnyAge, 0);
        ASSERT_TRUE(entry.accepted) << c.name;
        // section("\r\n", 0, 0) takes the first line of the CRLF-separated address block.
        EXPECT_EQ(entry.fullAddress.section("\r\n", 0, 0), c.name);
        EXPECT_EQ(entry.displayName, "Smith John") << "the client name field, in proper case";
    }
}

TEST(CsmRecords, AddressesAndSkippedRecords) {
    CsmFields f;
    f.zip = "627011234";
    f.second = "C/O MARY";
    f.city = QByteArray("SPRING\0FIELD", 12); // a NUL inside a field is a space
    // A nine-digit ZIP is split 5-4, and the last line reads "CITY, ST  ZIP" with two spaces
    // before the ZIP; the last argument, 0 or 1, gives the same block here.
    EXPECT_EQ(ReadCsmRecord(CsmRecord(f).constData(), QDate(2024, 1, 1), kAnyAge, 0).fullAddress,
              "JOHN A SMITH\r\nC/O MARY\r\n12 ELM ST\r\nSPRING FIELD, IL  62701-1234");
    EXPECT_EQ(ReadCsmRecord(CsmRecord(f).constData(), QDate(2024, 1, 1), kAnyAge, 1).fullAddress,
              "JOHN A SMITH\r\nC/O MARY\r\n12 ELM ST\r\nSPRING FIELD, IL  62701-1234");

    CsmFields noParts;
    // Without taxpayer name parts, the client-name field fills the first line in its stored upper
    // case, unlike the proper-cased display name.
    noParts.tpFirst = noParts.tpMiddle = noParts.tpLast = "";
    EXPECT_EQ(ReadCsmRecord(CsmRecord(noParts).constData(), QDate(2024, 1, 1), kAnyAge, 0)
                  .fullAddress.section("\r\n", 0, 0),
              "SMITH JOHN")
        << "the client name stands in";
    noParts.clientName = ",";
    // A name field of just a comma, and a record without city, state and ZIP, are both refused.
    EXPECT_FALSE(ReadCsmRecord(CsmRecord(noParts).constData(), QDate(2024, 1, 1), kAnyAge, 0).accepted);
    CsmFields noPlace;
    noPlace.city = noPlace.state = noPlace.zip = "";
    EXPECT_FALSE(ReadCsmRecord(CsmRecord(noPlace).constData(), QDate(2024, 1, 1), kAnyAge, 0).accepted);
}

TEST(CsmRecords, DatesAndAgeLimit) {
    const struct {
        QByteArray bytes;
        QDate date;
    } dates[] = {
        {QByteArray("\0\0\x2F\xDC", 4), QDate(2010, 1, 15)},
        {QByteArray("\0\0\x3F\xDD", 4), QDate()}, // 31 September
        {QByteArray("\0\0\x9F\xDD", 4), QDate(2010, 12, 31)},
        {QByteArray("\0\0\x21\x00", 4), QDate(2028, 1, 1)},
        {QByteArray("\0\0\x2F\xDB", 4), QDate(2137, 9, 15)},
        {QByteArray("\0\0\x20\xDC", 4), QDate()}, // day 0
        {QByteArray("\0\0\xBF\xDD", 4), QDate()}, // month 13
        {fixtures::CsmDate(QDate(2024, 8, 1)), QDate(2024, 8, 1)},
    };
    // Impossible calendar dates decode to a null QDate and are not rolled over into the next
    // month.
    for (const auto& d : dates)
        EXPECT_EQ(DecodeDrakeDate(d.bytes.constData()), d.date) << d.bytes.toHex().toStdString();

    const QDate today(2024, 3, 10);
    const struct {
        QDate written;
        int limit;
        bool kept;
    } ages[] = {
        {today, 0, true},
        {today.addDays(-1), 0, false},
        {today.addDays(-7), 7, true},
        {today.addDays(-8), 7, false},
        {QDate(2011, 1, 1), kAnyAge, true},
    };
    // The limit counts whole days back from today: 0 keeps only today, 7 keeps a record written 7
    // days ago but not 8, and kAnyAge keeps a record from years back.
    for (const auto& a : ages) {
        CsmFields f;
        f.date = fixtures::CsmDate(a.written);
        EXPECT_EQ(ReadCsmRecord(CsmRecord(f).constData(), today, a.limit, 0).accepted, a.kept)
            << a.written.toString().toStdString();
    }
    CsmFields bad;
    bad.date = QByteArray("\0\0\x20\xDC", 4);
    // A null date passes when any age is allowed but fails the 30-day limit.
    EXPECT_TRUE(ReadCsmRecord(CsmRecord(bad).constData(), today, kAnyAge, 0).accepted) << "anytime keeps it";
    EXPECT_FALSE(ReadCsmRecord(CsmRecord(bad).constData(), today, 30, 0).accepted);
}

TEST(CalculatedReturns, DatabaseOfTheYear) {
    // The drive is built for tax year 2015, whose folders carry the two-digit year.
    DrakeDrive drive(2015);
    CsmFields a, test, b;
    a.date = b.date = test.date = fixtures::CsmDate(QDate::currentDate());
    test.tin = "123004567";
    test.clientName = "TEST CLIENT";
    b.clientName = "JONES MARY";
    b.zip = "627011234";
    // A record cut short at the end is skipped.
    drive.Write("DRAKE15/DBF/CSM_DB", CsmRecord(a) + CsmRecord(test) + CsmRecord(b) + CsmRecord(a).left(700));
    DrakeClientList list;
    std::vector<int> counts;
    const LoadResult result =
        LoadCalculatedReturns(drive.Access(), kAnyAge, list, {[&](int n) { counts.push_back(n); }, nullptr});
    EXPECT_EQ(result.caption, "Select Drake Tax Client from 2015 Calculated Returns");
    EXPECT_FALSE(result.message);
    EXPECT_EQ(Names(list), (QStringList{"Smith John", "Test Client", "Jones Mary"}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    // Of these records, only the one with tin 123004567 and name TEST CLIENT is categorised "T".
    EXPECT_EQ(list[2].record.Categories(), "T");
    EXPECT_EQ(list[1].record.Categories(), "");
    EXPECT_EQ(list[3].record.PostnetBarcode(), "62701-1234");
    EXPECT_EQ(list[3].ListText, "Jones Mary");

    // Stopped after the first entry, the entry read stays.
    bool abort = false;
    // The callback raises the flag the second member points at, so loading stops after the first
    // entry; the three earlier entries are replaced, not kept.
    LoadCalculatedReturns(drive.Access(), kAnyAge, list, {[&](int) { abort = true; }, &abort});
    EXPECT_EQ(list.Count(), 1);
}

TEST(CalculatedReturns, MissingOrUnreadableDatabase) {
    // 2014 without CSM.DBF scans the print files.
    DrakeDrive drive(2014);
    drive.Write(
        "DRAKE14/PF/CE000000.I00",
        fixtures::PrintFileHead("SMITH JOHN") + fixtures::BillMarker(2014) +
            fixtures::BillFields({"JOHN SMITH", "12 ELM ST", "SPRINGFIELD IL 62701", "Preparer"}, 2014) +
            "Invoice Date:");
    DrakeClientList list;
    LoadResult result = LoadCalculatedReturns(drive.Access(), kAnyAge, list, {});
    EXPECT_EQ(Names(list), QStringList{"Smith John"});
    // An empty CSM.DBF counts as missing, so the print file still supplies the one entry.
    drive.Write("DRAKE14/DBF/CSM.DBF", "");
    LoadCalculatedReturns(drive.Access(), kAnyAge, list, {});
    EXPECT_EQ(list.Count(), 1) << "an empty database counts as missing";

    // A database that cannot be read: the message, and an empty list.
    QFile::remove(drive.Path("DRAKE14/DBF/CSM.DBF"));
    // A folder in the database's place cannot be read as a file, which gives the error message
    // with help topic 40 and an empty list.
    QDir().mkpath(drive.Path("DRAKE14/DBF/CSM.DBF"));
    result = LoadCalculatedReturns(drive.Access(), kAnyAge, list, {});
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->text,
              "Unable to read file named: " + drive.Path("DRAKE14/DBF/CSM.DBF") +
                  "\r\n\r\nPlease make sure the 'Drake File Paths' are set properly and that you "
                  "have calculated at least one return in the 2014 Drake Tax program.");
    EXPECT_EQ(result.message->title, "Error Reading CSM Database");
    EXPECT_EQ(result.message->icon, platform::MsgIcon::Error);
    EXPECT_EQ(result.message->helpTopic, 40);
}

TEST(CalculatedReturns, PrintFileScan) {
    DrakeDrive drive(2005);
    // Each print file is a header with the client name, a bill marker for the year and the bill's
    // fields, with an optional tail.
    const auto file = [](const QByteArray& name, const QStringList& fields, const QByteArray& tail = {}) {
        return fixtures::PrintFileHead(name) + fixtures::BillMarker(2005) +
               fixtures::BillFields(fields, 2005) + tail;
    };
    const QStringList smith = {"JOHN SMITH", "12 ELM ST", "SPRINGFIELD IL 627011234", "Preparer"};
    drive.Write("DRAKE05/PF/12345678.9AB", file("SMITH JOHN", smith));
    drive.Write("DRAKE05/PF/12300456.7AB", file("", {"JANE DOE", "1 OAK ST", "AUSTIN TX 78701", "Preparer"}));
    drive.Write("DRAKE05/PF/11111111.1AB.UNC", file("UNC FILE", smith));
    // The extra argument 3 goes to Write for this file only; under an age limit of 2 the file is
    // left out, and with kAnyAge it is listed as "Old File".
    drive.Write("DRAKE05/PF/22222222.2AB", file("OLD FILE", smith), 3);
    drive.Write("DRAKE05/PF/33333333.3AB", file("NO ADDRESS", {"JOHN"}));
    drive.Write("DRAKE05/PF/44444444.4AB", "");
    // A partnership of version 05 with one partner.
    const K1Row* row = FindK1Row(5, K1Form::Partnership);
    QByteArray ptr =
        fixtures::PrintFileHead("ACME PARTNERS", "PTR", "05") + fixtures::BillMarker(2005) +
        fixtures::BillFields({"ACME PARTNERS", "5 PINE RD", "AUSTIN TX 78701", "Preparer"}, 2005) +
        fixtures::SectionMarker(*row) + fixtures::K1Field(row->name, 5, "ANN LEE") +
        fixtures::K1Field(row->street, 5, "1 A ST") + fixtures::K1Field(row->city, 5, "DALLAS TX 752011234");
    drive.Write("DRAKE05/PF/55555555.5AB", ptr);

    DrakeClientList list;
    // Of the seven files, three are listed, and the partnership adds a second entry for its
    // partner; the .UNC file, the one-field file, the empty file and, under limit 2, the old file
    // are left out.
    LoadCalculatedReturns(drive.Access(), 2, list, {});
    // With an empty header name, JANE DOE from the bill is listed last name first with a comma,
    // unlike the header-derived "Smith John"; the expected order follows the file names.
    EXPECT_EQ(Names(list),
              (QStringList{"Doe, Jane", "Smith John", "Acme Partners", "Acme Partners K1: Ann Lee"}));
    EXPECT_EQ(list[1].record.Categories(), "T") << "12300456.7 is a test return";
    EXPECT_EQ(list[2].record.FullAddress(), "JOHN SMITH\r\n12 ELM ST\r\nSPRINGFIELD IL 62701-1234");
    EXPECT_EQ(list[2].record.PostnetBarcode(), "62701-1234");
    // The partner's block comes from the K1 fields of the row found for version 5, with the
    // nine-digit ZIP split 75201-1234.
    EXPECT_EQ(list[4].record.FullAddress(), "ANN LEE\r\n1 A ST\r\nDALLAS TX 75201-1234");

    LoadCalculatedReturns(drive.Access(), kAnyAge, list, {});
    EXPECT_TRUE(Names(list).contains("Old File"));

    // A data drive pattern without "#", or no folder: an empty list.
    for (const char* pf : {"C:\\DRAKE05\\PF", "C:\\NODRAKE#\\PF", "Q:\\DRAKE#\\PF"}) {
        // Each pattern becomes the drive's print-file folder; none of them leads to the written
        // file, so the loader returns an empty list and no message.
        DrakeDrive fixed(2005, pf);
        fixed.Write("DRAKE05/PF/12345678.9AB", file("SMITH JOHN", smith));
        const LoadResult r = LoadCalculatedReturns(fixed.Access(), kAnyAge, list, {});
        EXPECT_EQ(list.Count(), 0) << pf;
        EXPECT_FALSE(r.message);
    }
}

TEST(CalculatedReturns, FilesThatVanishDuringTheScan) {
    DrakeDrive drive(2008);
    const QStringList fields = {"JOHN SMITH", "12 ELM ST", "SPRINGFIELD IL 62701", "Preparer"};
    const QByteArray text = fixtures::PrintFileHead("SMITH JOHN") + fixtures::BillMarker(2008) +
                            fixtures::BillFields(fields, 2008) + "Invoice Date:";
    drive.Write("DRAKE08/PF/11111111.1AB", text);
    const QString second = drive.Write("DRAKE08/PF/22222222.2AB", text);
    drive.Write("DRAKE08/PF/33333333.3AB", text);
    DrakeClientList list;
    // The first entry removes the second file after the folder was listed.
    LoadCalculatedReturns(drive.Access(), kAnyAge, list, {[&](int) { QFile::remove(second); }, nullptr});
    // The file that vanished is skipped without a message, and the first and third files still
    // load.
    EXPECT_EQ(list.Count(), 2);
}

TEST(CalculatedReturns, EfileYears) {
    DrakeDrive drive(2016);
    fixtures::EfileFields f;
    f.name = "SMITH JOHN AND MARY LONG NAME THAT RUNS PAST FIFTY CHARS";
    // The name is proper-cased and cut to 50 characters, so it ends at "FIFTY".
    drive.Write("DRAKE16/DT/9/CE000000/CE000000.EF6", fixtures::Efile(f));
    DrakeClientList list;
    LoadCalculatedReturns(drive.Access(), kAnyAge, list, {});
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[1].ListText, "Smith John And Mary Long Name That Runs Past Fifty");
}

TEST(ExportList, WithAndWithoutHeader) {
    const QByteArray header =
        "TP_FIRSTNAME,TP_LASTNAME,TP_SOCIAL,X,SP_FIRSTNAME,SP_LASTNAME,Y,Z,CAREOF,ADDRESS,CITY,STATE,ZIP\r\n";
    // By the header, first and last name sit in columns 1 and 2, the SSN in 3, the spouse in 5 and
    // 6, care-of in 9, and address, city, state and ZIP in 10 to 13.
    const QByteArray lines =
        "JOHN,SMITH,123456789,,MARY,JONES,,,,12 ELM ST,SPRINGFIELD,IL,627011234\r\n"
        "\"JOHN\",\"SMITH\",\"123004567\",,\"MARY\",\"SMITH\",,,\"ATTN BOB\",\"1 "
        "OAK\",\"AUSTIN\",\"TX\",\"78701\"\r\n"
        "JANE,DOE,,,,,,,,\"5 PINE, STE 2\",DALLAS,TX,75201\r\n" // the comma shifts the columns
        "BAD,ID,12345678X,,,,,,,1 A ST,WACO,TX,76701\r\n"
        "NO,PLACE,111111111,,,,,,,,,,76701\r\n"
        "SHORT,LINE\r\n";
    // A reordered header names its columns; nine of ten fall back to the fixed positions.
    const QByteArray reordered = "\"ZIP\",\"TP_SOCIAL\",\"TP_FIRSTNAME\",\"TP_LASTNAME\",\"SP_FIRSTNAME\","
                                 "\"SP_LASTNAME\",\"CAREOF\",\"ADDRESS\",\"CITY\",\"STATE\"\r\n"
                                 "62701,123456789,JOHN,SMITH,,,,12 ELM ST,SPRINGFIELD,IL\r\n";
    QByteArray nineHeaders = header;
    nineHeaders.replace("CAREOF", "CARE_OF");

    // In every case BAD ID, with a non-digit in its SSN, NO PLACE, without address, city or state,
    // and SHORT LINE, with two cells, are left out, while Jane Doe's empty SSN is accepted.
    const struct {
        const char* what;
        QByteArray file;
        QStringList names;
    } cases[] = {
        {"no header", lines, {"Smith, John &  Jones, Mary", "Smith, John & Mary", "Doe, Jane"}},
        {"header", header + lines, {"Smith, John &  Jones, Mary", "Smith, John & Mary", "Doe, Jane"}},
        {"nine headers",
         nineHeaders + lines,
         {"Smith, John &  Jones, Mary", "Smith, John & Mary", "Doe, Jane"}},
        {"reordered", reordered, {"Smith, John"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        DrakeDrive drive(2024);
        drive.Write("DRAKE24/Export/CLIENT.TXT", c.file);
        DrakeClientList list;
        const LoadResult result = LoadExportList(drive.Access(), list, {});
        EXPECT_EQ(Names(list), c.names) << c.what;
        EXPECT_EQ(result.caption, "Select Drake Tax Client from 2024 Export List");
        EXPECT_FALSE(result.message);
        // Addresses are checked only in the three-row cases, where list entries 1 to 3 are the
        // same rows.
        if (c.names.size() != 3) continue;
        // The address line joins different last names in full; in the display name two spaces
        // follow the '&'.
        EXPECT_EQ(list[1].record.FullAddress(),
                  "JOHN SMITH & MARY JONES\r\n12 ELM ST\r\nSPRINGFIELD IL 62701-1234");
        EXPECT_EQ(list[1].record.PostnetBarcode(), "62701-1234");
        // Spouses with the same last name share it, quotes are removed, CAREOF becomes its own
        // line, and the row with SSN 123004567 is the one categorised "T".
        EXPECT_EQ(list[2].record.FullAddress(), "JOHN & MARY SMITH\r\nATTN BOB\r\n1 OAK\r\nAUSTIN TX 78701");
        EXPECT_EQ(list[2].record.Categories(), "T");
        EXPECT_EQ(list[3].record.FullAddress(), "JANE DOE\r\n5 PINE\r\n STE 2 DALLAS TX")
            << "shifted by the quoted comma";
    }
}

// Plain e-files of the encrypted years are read without Drake's library or
// its FT folder; the encrypted ones are passed over, counted in one message.
TEST(CalculatedReturns, PlainEfilesNeedNoLibraryAndSkippedOnesAreCounted) {
    fixtures::EfileFields ann, bob;
    ann.name = "ALPHA ANN";
    bob.name = "BRAVO BOB";
    const QString notFound = "Drake's library DRKENCLIB.DLL was not found in C:\\DRAKE24\\FT.";
    const struct {
        const char* what;
        int encrypted;
        bool library;
        QString text; // of the message; empty: none
    } cases[] = {
        {"plain only", 0, false, ""},
        {"one encrypted", 1, false, "1 encrypted file was skipped: " + notFound},
        {"two encrypted", 2, false, "2 encrypted files were skipped: " + notFound},
        {"library but no way to call it", 2, true,
         "2 encrypted files were skipped: Drake's library cannot be called on this computer."},
    };
    for (const auto& c : cases) {
        DrakeDrive drive(2024);
        drive.Write("DRAKE24/DT/1/CE000000/CE000000.EF4", fixtures::Efile(ann));
        drive.Write("DRAKE24/DT/2/00ECB570/00ECB570.EF4", fixtures::Efile(bob));
        // Each encrypted file adds one to the skipped count named in the message.
        for (int i = 0; i < c.encrypted; ++i)
            drive.Write(QString("DRAKE24/DT/3/secret%1.EF4").arg(i), "\x13\x7F scrambled e-file");
        // The file is found but cannot be called, which changes the reason the message gives.
        if (c.library) drive.Write("DRAKE24/FT/DRKENCLIB.DLL", "MZ");
        DrakeClientList list;
        const LoadResult result = LoadCalculatedReturns(drive.Access(), kAnyAge, list, {});
        EXPECT_EQ(Names(list), (QStringList{"Alpha Ann", "Bravo Bob"})) << c.what;
        EXPECT_EQ(result.caption, "Select Drake Tax Client from 2024 Calculated Returns");
        if (c.text.isEmpty()) {
            EXPECT_FALSE(result.message) << c.what;
            // Reading plain e-files must not create the FT folder.
            EXPECT_FALSE(QFileInfo::exists(drive.Root() + "/DRAKE24/FT")) << "no FT folder";
            continue;
        }
        ASSERT_TRUE(result.message) << c.what;
        // One message counts all skipped files, singular or plural, with an OK button and an
        // exclamation icon.
        EXPECT_EQ(*result.message,
                  (platform::Message{c.text, "Encrypted Files Skipped", platform::MsgButtons::Ok,
                                     platform::MsgIcon::Exclamation}))
            << c.what;
    }
}

TEST(ExportList, OlderYearsAndErrors) {
    DrakeDrive drive(2006);
    // For 2006 the list is read from CLIENT.TXT at the drive's root rather than from the year's
    // Export folder, and the caption carries no year.
    drive.Write("CLIENT.TXT", "JOHN,SMITH,123456789,,,,,,,12 ELM ST,SPRINGFIELD,IL,62701\r\n");
    DrakeClientList list;
    LoadResult result = LoadExportList(drive.Access(2), list, {});
    EXPECT_EQ(result.caption, "Select Drake Tax Client from Export List");
    EXPECT_EQ(Names(list), QStringList{"Smith, John"});
    EXPECT_EQ(list[1].record.FullAddress(), "John Smith\r\n12 Elm St\r\nSpringfield IL 62701")
        << "the case option";

    DrakeDrive empty(2024);
    // A missing file leaves the list empty and gives an error naming the full path, with help
    // topic 43.
    result = LoadExportList(empty.Access(), list, {});
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->text,
              "Unable to read file named: " + empty.Root() + "/DRAKE24/Export/CLIENT.TXT" +
                  "\r\n\r\nPlease make sure the 'Drake File Paths' are set properly and that you "
                  "have performed the Client Export from the Drake Tax program.");
    EXPECT_EQ(result.message->title, "Error Reading Export List");
    EXPECT_EQ(result.message->helpTopic, 43);

    // A sparse file beyond any real export list is refused unread.
    DrakeDrive huge(2024);
    QFile big(huge.Write("DRAKE24/Export/CLIENT.TXT",
                         "JOHN,SMITH,123456789,,,,,,,12 ELM ST,SPRINGFIELD,IL,62701\r\n"));
    // Resizing to kMaxTableBytes + 1 makes the file one byte too large whatever its content, so
    // the list stays empty and the same error title is shown.
    ASSERT_TRUE(big.resize(drake::kMaxTableBytes + 1));
    result = LoadExportList(huge.Access(), list, {});
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->title, "Error Reading Export List");
}

// A fully quoted export writes its empty cells as "": the same rows as
// without quotes.
TEST(ExportList, QuotedEmptyCellsAreEmpty) {
    const QByteArray header =
        "TP_FIRSTNAME,TP_LASTNAME,TP_SOCIAL,X,SP_FIRSTNAME,SP_LASTNAME,Y,Z,CAREOF,ADDRESS,"
        "CITY,STATE,ZIP";
    const struct {
        QList<QByteArray> cells;
        const char* name;
        const char* address;
    } rows[] = {
        {{"John", "Smith", "223456789", "", "", "", "", "", "", "2 Main St", "Springfield", "IL", "62701"},
         "Smith, John",
         "John Smith\r\n2 Main St\r\nSpringfield IL 62701"},
        {{"DAVID", "DAVIS", "", "", "MARY", "", "", "", "", "5 OAK ST", "AUSTIN", "TX", "78701"},
         "Davis, David & Mary",
         "DAVID & MARY DAVIS\r\n5 OAK ST\r\nAUSTIN TX 78701"},
        {{"ANN", "LEE", "", "", "BO", "KIM", "", "", "ATTN PAT", "1 A ST", "WACO", "TX", "76701"},
         "Lee, Ann &  Kim, Bo",
         "ANN LEE & BO KIM\r\nATTN PAT\r\n1 A ST\r\nWACO TX 76701"},
    };
    // Builds the header and every row either bare or with every cell, empty ones included, wrapped
    // in double quotes.
    const auto file = [&](bool quoted) {
        const auto line = [quoted](const QList<QByteArray>& cells) {
            QByteArrayList out;
            for (const QByteArray& cell : cells) out << (quoted ? '"' + cell + '"' : cell);
            return out.join(',') + "\r\n";
        };
        QByteArray text = line(QByteArray(header).split(','));
        for (const auto& row : rows) text += line(row.cells);
        return text;
    };
    for (const bool quoted : {false, true}) {
        DrakeDrive drive(2024);
        drive.Write("DRAKE24/Export/CLIENT.TXT", file(quoted));
        DrakeClientList list;
        LoadExportList(drive.Access(), list, {});
        // Both forms must give the same three entries, so an empty quoted cell, such as a missing
        // SSN or spouse last name, counts as empty.
        ASSERT_EQ(list.Count(), int(std::size(rows))) << "quoted " << quoted;
        for (int n = 1; n <= list.Count(); ++n) {
            // The Davis row takes the shared last name when the spouse's is empty, while the Lee
            // row keeps both names with two spaces after the '&'.
            EXPECT_EQ(list[n].record.DisplayName(), rows[n - 1].name) << "quoted " << quoted;
            EXPECT_EQ(list[n].record.FullAddress(), rows[n - 1].address) << "quoted " << quoted;
        }
    }
}

namespace {

// Fields of one filing-address record; in the oldest layout oldCodes fill four return-type code
// fields that take the place of flags, forms and payment.
struct FilingFields {
    QByteArray code, flags, forms, payment, description, line1, line2, line3, city, state, zip;
    QByteArray oldCodes[4] = {};
};

QByteArray FilingRecord(int year, const FilingFields& f) {
    const FilingAddressLayout layout = *FilingAddressLayoutFor(year);
    // The record starts as recordSize spaces and each field is put at its layout offset, so spaces
    // fill whatever the fields do not cover.
    QByteArray r(layout.recordSize, ' ');
    using fixtures::Put;
    Put(r, 0, f.code);
    // The oldest layouts have four return-type code fields, and newer ones have flag bytes, form
    // codes and payment bytes instead.
    if (layout.Oldest()) {
        for (int i = 0; i < 4; ++i) Put(r, layout.returnTypes[i].offset, f.oldCodes[i]);
    } else {
        Put(r, layout.returnTypes[0].offset, f.flags);
        Put(r, layout.forms.offset, f.forms);
        Put(r, layout.payment.offset, f.payment);
    }
    Put(r, layout.description.offset, f.description);
    Put(r, layout.line1.offset, f.line1);
    Put(r, layout.line2.offset, f.line2);
    Put(r, layout.line3.offset, f.line3);
    Put(r, layout.city.offset, f.city);
    Put(r, layout.state.offset, f.state);
    Put(r, layout.zip.offset, f.zip);
    return r;
}

void WriteFilingFiles(const DrakeDrive& drive, int year) {
    // From 2018 each form code takes an 8-character slot, before that 3, which is why "EX1" and
    // "SP2" are spaced by year.
    FilingFields irs{"IRS",
                     QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01", 10),
                     year >= 2018 ? "EX1     SP2" : "EX1SP2",
                     QByteArray("\x01\x01\x01\x00\x01", 5),
                     "TX OK NM",
                     "DEPARTMENT OF THE TREASURY",
                     "",
                     "INTERNAL REVENUE SERVICE",
                     "AUSTIN",
                     "TX",
                     "73301-0002"};
    irs.oldCodes[0] = "IND";
    irs.oldCodes[3] = "WITH PAYMENT";
    FilingFields west = irs;
    // A tab separates the states in this description, yet CA, OR and WA still appear as separate
    // filter items.
    west.description = "CA\tOR WA";
    west.city = "OGDEN";
    west.state = "UT";
    west.zip = "84201";
    FilingFields blank = irs;
    blank.code = "";
    FilingFields tx{"TX",          QByteArray("\x01", 1), "", "",       "",
                    "COMPTROLLER", "P.O. BOX 149348",     "", "AUSTIN", "TX",
                    "787149348"};
    FilingFields va{
        "VA",   QByteArray("\x00\x01", 2), "", "", "DEPT. OF TAXATION", "VIRGINIA", "", "", "RICHMOND", "VA",
        "23218"};
    FilingFields fl{"FL",          "",   "",     "", "", "DEPT OF REVENUE", "Property Tax", "",
                    "TALLAHASSEE", "FL", "32399"};
    // A three-letter code; like the record without a code and the trailing 100-byte piece of a TX
    // record, it is not among the five entries listed.
    FilingFields bad{"TXX", "", "", "", "", "X", "", "", "AUSTIN", "TX", "78701"};
    const QString help = drive.YearFolder() + "/HELP/";
    drive.Write(help + "FDADDR.UDT",
                FilingRecord(year, irs) + FilingRecord(year, west) + FilingRecord(year, blank));
    drive.Write(help + "STADDR.UDT", FilingRecord(year, tx) + FilingRecord(year, va) +
                                         FilingRecord(year, fl) + FilingRecord(year, bad) +
                                         FilingRecord(year, tx).left(100));
}

} // namespace

TEST(FilingAddresses, EveryLayoutAndFilter) {
    const struct {
        int year;
        const char* irsCaption;
    } layouts[] = {
        {2005, "IRS IND WITH PAYMENT [TX OK NM]"},
        {2007, "IRS Indv EF Extn1 $Any BLV [TX OK NM]"},
        {2012, "IRS Indv EF Extn1 SplFrm2 $Any BLV [TX OK NM]"},
        {2018, "IRS Indv EF Extn1 SplFrm2 $Any BLV [TX OK NM]"},
        {2024, "IRS Indv EF Extn1 SplFrm2 $Any BLV [TX OK NM]"},
    };
    for (const auto& l : layouts) {
        DrakeDrive drive(l.year);
        WriteFilingFiles(drive, l.year);
        DrakeClientList list;
        FilingAddressLoad load = LoadFilingAddresses(drive.Access(), "", list, {});
        EXPECT_EQ(load.caption, QString("Select from %1 Federal/State Filing Addresses").arg(l.year));
        EXPECT_FALSE(load.message);
        ASSERT_EQ(list.Count(), 5) << l.year;
        EXPECT_EQ(list[1].ListText, l.irsCaption) << l.year;
        EXPECT_EQ(list[1].record.FullAddress(),
                  "DEPARTMENT OF THE TREASURY\r\nINTERNAL REVENUE SERVICE\r\nAUSTIN, TX  73301-0002");
        EXPECT_EQ(list[1].record.PostnetBarcode(), "73301-0002");
        const bool oldest = l.year <= 2006; // codes, not flags
        // A flag byte of 1 in position 1 reads "Indv"; the oldest layout has no flags, so only the
        // code is shown.
        EXPECT_EQ(list[3].ListText, oldest ? "TX" : "TX Indv") << l.year;
        // Points are removed from the address text ("P.O." becomes "PO"), the nine-digit ZIP is
        // printed as stored, and only the barcode splits it as 78714-9348.
        EXPECT_EQ(list[3].record.FullAddress(), "COMPTROLLER\r\nPO BOX 149348\r\nAUSTIN, TX  787149348")
            << "points removed";
        EXPECT_EQ(list[3].record.PostnetBarcode(), "78714-9348");
        EXPECT_EQ(list[4].ListText, oldest ? "VA [DEPT. OF TAXATION]" : "VA Corp [DEPT. OF TAXATION]");
        EXPECT_EQ(list[4].record.FullAddress(), "VIRGINIA\r\nDEPT OF TAXATION\r\nRICHMOND, VA  23218");
        EXPECT_EQ(list[5].ListText, "FL [Property Tax]");
        // The filter items start with the empty choice and FD, then the states named in
        // descriptions in order of appearance, then state codes not already listed.
        EXPECT_EQ(load.filterItems, (QStringList{"", "FD", "TX", "OK", "NM", "CA", "OR", "WA", "VA", "FL"}))
            << l.year;
        EXPECT_EQ(load.filterIndex, 0);

        load = LoadFilingAddresses(drive.Access(), "FD", list, {});
        EXPECT_EQ(Names(list).size(), 2) << "federal records only";
        EXPECT_EQ(load.filterIndex, 1);
        // The chosen filter moves to right after the empty item, so filterIndex is 1; TX matches
        // both the Texas record and a federal record whose description names TX.
        load = LoadFilingAddresses(drive.Access(), "TX", list, {});
        EXPECT_EQ(list.Count(), 2) << "the federal record naming TX and the Texas record";
        EXPECT_EQ(list[2].record.FullAddress().section("\r\n", 0, 0), "COMPTROLLER");
        EXPECT_EQ(load.filterItems.mid(0, 3), (QStringList{"", "TX", "FD"}));
        EXPECT_EQ(load.filterIndex, 1);
    }
}

TEST(FilingAddresses, CaptionsAndYearsWithoutLayout) {
    DrakeDrive drive(2024);
    FilingFields longOne{"IRS", "", "", "", QByteArray(44, 'D'), "A", "", "", "AUSTIN", "TX", "73301"};
    drive.Write("DRAKE24/HELP/FDADDR.UDT", FilingRecord(2024, longOne));
    DrakeClientList list;
    LoadFilingAddresses(drive.Access(), "", list, {});
    ASSERT_EQ(list.Count(), 1);
    // 44 description characters plus "IRS [" and "]" make 50, which is still shown whole.
    EXPECT_EQ(list[1].ListText.size(), 50) << "IRS [ + 44 + ]";
    EXPECT_EQ(list[1].record.DisplayName(), list[1].ListText);
    longOne.description += "D";
    drive.Write("DRAKE24/HELP/FDADDR.UDT", FilingRecord(2024, longOne));
    LoadFilingAddresses(drive.Access(), "", list, {});
    EXPECT_EQ(list[1].ListText.size(), 51);
    // At 51 characters the display name is cut to 47 plus "...", 50 in all, while ListText stays
    // whole.
    EXPECT_EQ(list[1].record.DisplayName(), list[1].ListText.left(47) + "...");

    const struct {
        int year;
        const char* text;
        const char* title;
    } years[] = {
        {2025, "The filing address feature for tax year 2025 is not yet available.", "In Development"},
        {2004, "Filing Addresses for tax year 2004 are not available.", "Sorry"},
    };
    // A year after the known layouts and a year before them give different messages, and both
    // leave the list empty.
    for (const auto& y : years) {
        DrakeDrive other(y.year);
        const FilingAddressLoad load = LoadFilingAddresses(other.Access(), "", list, {});
        ASSERT_TRUE(load.message);
        EXPECT_EQ(load.message->text, y.text);
        EXPECT_EQ(load.message->title, y.title);
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST(FilingAddresses, ReturnTypesAndCleanText) {
    const auto bytes = [](std::initializer_list<int> set, int size) {
        QByteArray b(size, '\0');
        // Positions are 1-based: bytes({1, 3}, 5) sets bytes 0 and 2 to 1.
        for (int p : set) b[p - 1] = 1;
        return b;
    };
    const struct {
        QByteArray flags, forms, payment;
        int year;
        const char* text;
    } cases[] = {
        {bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 17), "", "", 2024,
         "Indv Corp SubS Ptnr Fidc Estt TxEx Amnd ES EF Extn Shrt Vchr Res NonRes"},
        {"", "VO3AM1", bytes({1, 3}, 5), 2012, "Vchr3 Amnd1 $Ref $0"},
        {"", "AR NC ", bytes({2, 4}, 5), 2012, "AnnlRpt NRComposite $Due ABV"},
        {"", "MSCSB ", "", 2012, "Misc SmlBusTx"},
        {"", "HC FR ", "", 2012, "HomStdCrdt Franchise"},
        {"", "CC GTT", "", 2012, "CombCorp GrntTrust"},
        {"", "BT ID ", "", 2012, "BusTxSum IntDiv"},
        {"", "SD NR ", "", 2012, "SchlDist NRComposite"},
        {"", "SP4XYZ", "", 2012, "SP4 XYZ"},
        {"", "SP1     GTT     ", bytes({1, 2, 3, 5}, 5), 2018, "SplFrm1 GrntTrust $Any BLV"},
        {QByteArray("\x02\x01", 2), "", "", 2012, "Corp"},
    };
    // Form codes become words and keep a trailing digit ("VO3" gives "Vchr3"), codes the table
    // does not turn into words, such as SP4 and XYZ, stay as they are, and a flag byte of 2 is not
    // set, so the last case shows only "Corp".
    for (const auto& c : cases)
        EXPECT_EQ(FormatReturnTypes(c.flags, c.forms, c.payment, c.year), c.text) << c.text;

    // Tabs, line breaks and NULs count as spaces, runs collapse to one and both ends are trimmed,
    // so text made only of NULs becomes empty.
    EXPECT_EQ(CleanFixedText(QString("  A\tB\r\n") + QChar(0) + " "), "A B");
    EXPECT_EQ(CleanFixedText(QString(3, QChar(0))), "");
}
