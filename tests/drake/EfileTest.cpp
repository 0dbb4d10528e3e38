/*
 * Tests the e-file reader. Fixture e-file text built from EfileFields goes through
 * EfileReader::ClientFromText to become an EfileClient, whose parts feed EfileAddressText, and K-1
 * forms in the same text are read back by number through ReadEfileRecipient. The tests always call
 * ReadEfileRecipient after a ClientFromText that found a client, so the recipients come from the
 * text parsed last. Other tests write e-files onto a fixture drive and check the client list that
 * ScanEfileData and AddEfileClients fill through a ClientCollector. These cover the case option
 * given to Access, folder depth, file age, and cancelling through LoadProgress.
 */
#include "DrakeFixtures.h"
#include "drake/DrakeEF.h"

#include <gtest/gtest.h>

using namespace drake;
using fixtures::Efile;
using fixtures::EfileFields;

namespace {

// Parses the fixture e-file of the given fields with a reader on a fresh 2023 drive, so each call
// starts from its own reader.
EfileClient ClientOf(const EfileFields& fields) {
    fixtures::DrakeDrive drive(2023);
    const DrakeAccess access = drive.Access();
    EfileReader reader(access);
    // The fixture yields bytes, and they are decoded as Latin-1, one character per byte, as the
    // other direct calls to ClientFromText here also do.
    return reader.ClientFromText(QString::fromLatin1(Efile(fields)));
}

// Builds a filer group with the current key names. An empty argument still writes its Set line
// with no value, which lets a case leave the city, state or ZIP blank.
QString UsAddress(const QString& street, const QString& city, const QString& state, const QString& zip) {
    return "AddGroup USAddress\r\n\tSet AddressLine1Txt=" + street + "\r\n\tSet CityNm=" + city +
           "\r\n\tSet StateAbbreviationCd=" + state + "\r\n\tSet ZIPCd=" + zip + "\r\nEndGroup USAddress\r\n";
}

// One K-1 form of the current schema.
QString EfileK1Form(const QString& form, int n, const QString& group, const QString& fields) {
    // The form number is padded to three digits, so form 1 of 1065K_1 gets the header AddForm
    // 1065K_1001, the same header the no-end-of-form case writes by hand.
    const QString number = QString::number(n).rightJustified(3, '0');
    return "AddForm " + form + number + "\r\n" + group + "\r\n" + fields + "EndForm " + form + number +
           "\r\n";
}

// Writes the name, street and city lines of a recipient group with the current key names. more
// appends extra Set lines such as state, ZIP or foreign keys, and is empty by default.
QString Partner(const QString& name, const QString& street, const QString& city, const QString& more = {}) {
    return "\tSet BusinessNameLine1Txt=" + name + "\r\n\tSet AddressLine1Txt=" + street +
           "\r\n\tSet CityNm=" + city + "\r\n" + more;
}

} // namespace

TEST(EfileClient, PostingLinesAndFilerGroup) {
    const QString posted = "62701-1234"; // the posting block's 627011234
    // addr1 and addr2 are the posting block's two address lines and filer is the filer group text.
    // careOf, street and zip are the client parts the case expects.
    const struct {
        const char* what;
        QString addr1, addr2, filer;
        QString careOf, street, zip;
    } cases[] = {
        {"upper-case care-of", "%JOHN SMITH", "12 ELM ST", "", "C/O JOHN SMITH", "12 ELM ST", posted},
        {"mixed-case care-of", "% Jane Doe", "12 ELM ST", "", "c/o Jane Doe", "12 ELM ST", posted},
        {"doubled suite", "", "123 MAIN ST STE STE 4 STE STE", "", "", "123 MAIN ST STE 4 STE STE", posted},
        {"longer filer street", "", "12 ELM", UsAddress("12 ELM STREET", "", "", ""), "", "12 ELM STREET",
         posted},
        {"shorter filer street", "", "12 ELM STREET", UsAddress("12 ELM", "", "", ""), "", "12 ELM STREET",
         posted},
        {"five-digit filer ZIP", "", "12 ELM ST", UsAddress("12 ELM ST", "AUSTIN", "TX", "78701"), "",
         "12 ELM ST", "78701"},
        {"nine-digit filer ZIP", "", "12 ELM ST", UsAddress("12 ELM ST", "AUSTIN", "TX", "787011234"), "",
         "12 ELM ST", "78701-1234"},
        {"hyphenated filer ZIP", "", "12 ELM ST", UsAddress("12 ELM ST", "AUSTIN", "TX", "78701-1234"), "",
         "12 ELM ST", "78701-1234"},
    };
    // Traced from the table: a first posting line starting with % becomes the care-of, written C/O
    // when it is upper case and c/o otherwise. Only the first doubled STE collapses. Of the
    // posting street and the filer street, the longer is kept. A filer ZIP replaces the posted
    // one: nine digits 787011234 become 78701-1234, while five digits stay as they are.
    for (const auto& c : cases) {
        EfileFields f;
        f.addr1 = c.addr1;
        f.addr2 = c.addr2;
        f.filerGroup = c.filer;
        const EfileClient client = ClientOf(f);
        // Every case must still find the client, so none of these edits removes a part that found
        // depends on.
        EXPECT_TRUE(client.found) << c.what;
        EXPECT_EQ(client.careOf, c.careOf) << c.what;
        EXPECT_EQ(client.street, c.street) << c.what;
        EXPECT_EQ(client.zip, c.zip) << c.what;
    }
}

TEST(EfileClient, AddressText) {
    EfileFields f;
    // The space before the comma is dropped for the list name, and the name line puts the first
    // name first.
    f.name = "SMITH , JOHN";
    EfileClient client = ClientOf(f);
    EXPECT_EQ(client.listName, "SMITH, JOHN");
    EXPECT_EQ(client.nameLine, "JOHN SMITH");
    EXPECT_EQ(client.zip, "62701-1234");
    // The last argument is the case option, and 0 keeps the stored capitals. Lines are joined with
    // CRLF, and the last line is city, comma, state, two spaces, then the ZIP.
    EXPECT_EQ(EfileAddressText(client.nameLine, client.careOf, client.street, client.city, client.state,
                               client.zip, client.country, 0),
              "JOHN SMITH\r\n12 ELM ST\r\nSPRINGFIELD, IL  62701-1234");

    // A foreign filer: the postal code is not hyphenated and the country follows.
    f.filerGroup = "AddGroup ForeignAddress\r\n\tSet AddressLine1Txt=8 RUE ROYALE\r\n\tSet CityNm=Paris\r\n"
                   "\tSet ForeignPostalCd=75008\r\n\tSet CountryCd=FR\r\nEndGroup ForeignAddress\r\n";
    // With the posted city, state and ZIP cleared, the expected address holds only the foreign
    // group's city and postal code.
    f.state = "";
    f.zip = "";
    f.city = "";
    client = ClientOf(f);
    // With no state, the comma is followed by one space, the empty state and the usual two spaces,
    // which makes three spaces before 75008. The country code FR is written out as FRANCE on its
    // own line.
    EXPECT_EQ(EfileAddressText(client.nameLine, client.careOf, client.street, client.city, client.state,
                               client.zip, client.country, 0),
              "JOHN SMITH\r\n8 RUE ROYALE\r\nParis,   75008\r\nFRANCE");
    // Option 2 proper-cases every line, including the street and the written-out country.
    EXPECT_EQ(EfileAddressText(client.nameLine, client.careOf, client.street, client.city, client.state,
                               client.zip, client.country, 2),
              "John Smith\r\n8 Rue Royale\r\nParis,  75008\r\nFrance")
        << "proper case leaves two spaces";

    // The older key names of the filer group.
    f.filerGroup =
        "AddGroup USAddress\r\n\tSet AddressLine1=9 OAK LANE WEST\r\n\tSet City=DALLAS\r\n\tSet State=TX\r\n"
        "\tSet ZipCode=75201\r\nEndGroup USAddress\r\n";
    // The older keys AddressLine1, City, State and ZipCode are read like the current ones. Care-of
    // and country are passed as empty text, which leaves the three-line US form.
    client = ClientOf(f);
    EXPECT_EQ(
        EfileAddressText(client.nameLine, "", client.street, client.city, client.state, client.zip, "", 0),
        "JOHN SMITH\r\n9 OAK LANE WEST\r\nDALLAS, TX  75201");
}

// The texts of the list entries of one e-file of 2024, for each case option:
// one space after "C/O", and the state or province after the city's comma
// in capitals.
TEST(EfileList, CareOfAndRegionInEachCase) {
    // ProvinceOrStateNm takes the state's place, so ON follows the city's comma, and CountryCd CA
    // becomes the country line.
    const QString toronto =
        "AddGroup ForeignAddress\r\n\tSet AddressLine1Txt=1 KING ST W\r\n\tSet CityNm=TORONTO\r\n"
        "\tSet ProvinceOrStateNm=ON\r\n\tSet ForeignPostalCd=M5V 2T6\r\n\tSet CountryCd=CA\r\n"
        "EndGroup ForeignAddress\r\n";
    // A partnership with one K-1 partner in Vancouver. The partner's entry follows the client's,
    // so it is the last entry in the list.
    const QString partner =
        EfileK1Form("1065K_1", 1, "AddGroup PartnerName",
                    Partner("BOB RAY", "2 B ST", "VANCOUVER",
                            "\tSet ProvinceOrStateNm=BC\r\n\tSet ForeignPostalCd=V6B 1A1\r\n"
                            "\tSet CountryCd=CA\r\n"));
    EfileFields careOf, spaced, foreign, partnership;
    careOf.addr1 = "%JANE DOE";
    spaced.addr1 = "% Jane Doe";
    foreign.filerGroup = toronto;
    partnership.kind = "1065";
    partnership.forms = partner;
    // The address of the last entry: the client's, or its partner's.
    const struct {
        const char* what;
        EfileFields fields;
        int drakeCase;
        const char* address;
    } cases[] = {
        {"care-of as Drake has it", careOf, 0,
         "JOHN SMITH\r\nC/O JANE DOE\r\n12 ELM ST\r\nSPRINGFIELD, IL  62701-1234"},
        {"care-of in proper case", careOf, 2,
         "John Smith\r\nc/o Jane Doe\r\n12 Elm St\r\nSpringfield, IL  62701-1234"},
        {"care-of with its space", spaced, 0,
         "JOHN SMITH\r\nc/o Jane Doe\r\n12 ELM ST\r\nSPRINGFIELD, IL  62701-1234"},
        {"province in proper case", foreign, 2,
         "John Smith\r\n1 King St W\r\nToronto, ON  M5V 2T6\r\nCanada"},
        {"province in upper case", foreign, 1, "JOHN SMITH\r\n1 KING ST W\r\nTORONTO, ON  M5V 2T6\r\nCANADA"},
        {"a partner's province", partnership, 2, "Bob Ray\r\n2 B St\r\nVancouver, BC  V6B 1A1\r\nCanada"},
    };
    // Each case gets a fresh 2024 drive holding one .EF4 file two folder levels below DT, which is
    // deep enough for the scan to read it.
    for (const auto& c : cases) {
        fixtures::DrakeDrive drive(2024);
        drive.Write("DRAKE24/DT/9/00ECB570/00ECB570.EF4", Efile(c.fields));
        DrakeClientList list;
        ClientCollector collector(list, LoadProgress{});
        ScanEfileData(drive.Access(c.drakeCase), 32767, collector);
        ASSERT_GT(list.Count(), 0) << c.what;
        // The list is indexed from 1, so list[list.Count()] is the last entry: the client in the
        // first five cases and the partner in the last.
        EXPECT_EQ(list[list.Count()].record.FullAddress(), c.address) << c.what;
    }
}

// A client needs a taxpayer number and an address. Clearing the ssn, or the second posting line
// together with the city, state and ZIP, gives found false. The ssn 123004567 sets testReturn,
// while the fixture's default does not.
TEST(EfileClient, MissingPartsAndTestReturns) {
    EfileFields noSsn;
    noSsn.ssn = "";
    EXPECT_FALSE(ClientOf(noSsn).found);
    EfileFields noAddress;
    noAddress.addr2 = noAddress.city = noAddress.state = noAddress.zip = "";
    EXPECT_FALSE(ClientOf(noAddress).found);
    EfileFields test;
    test.ssn = "123004567";
    EXPECT_TRUE(ClientOf(test).testReturn);
    EXPECT_FALSE(ClientOf(EfileFields{}).testReturn);
    fixtures::DrakeDrive drive(2023);
    const DrakeAccess access = drive.Access();
    EfileReader reader(access);
    // Empty text and text with no keys both give no client instead of failing.
    EXPECT_FALSE(reader.ClientFromText({}).found);
    EXPECT_FALSE(reader.ClientFromText("garbage without keys\r\n").found);
    // Only the last posting block counts.
    QByteArray twice = Efile(EfileFields{});
    // The appended block has a name but no address lines or ZIP. Because it is now the last block,
    // it hides the complete first block, and no client is found.
    twice += "BeginPostingData\r\n\tPost Name=OTHER\r\n";
    EXPECT_FALSE(reader.ClientFromText(QString::fromLatin1(twice)).found);
}

// Recipients are numbered from 1 in form order, and a number past the last form gives found false.
TEST(EfileRecipients, FormsOfBothSchemaGenerations) {
    fixtures::DrakeDrive drive(2023);
    const DrakeAccess access = drive.Access();
    EfileReader reader(access);

    EfileFields partnership;
    partnership.kind = "1065";
    partnership.forms =
        EfileK1Form(
            "1065K_1", 1, "AddGroup PartnerName",
            Partner("ANN LEE", "1 A ST", "AUSTIN", "\tSet StateAbbreviationCd=TX\r\n\tSet ZIPCd=78701\r\n")) +
        EfileK1Form(
            "1065K_1", 2, "AddGroup PartnerName",
            Partner("BOB RAY", "2 B ST", "Toronto",
                    "\tSet ProvinceOrStateNm=ON\r\n\tSet ForeignPostalCd=M5V 2T6\r\n\tSet CountryCd=CA\r\n"));
    // ASSERT, because ReadEfileRecipient reads the forms of the text parsed here.
    ASSERT_TRUE(reader.ClientFromText(QString::fromLatin1(Efile(partnership))).found);
    EfileRecipient r = reader.ReadEfileRecipient(1);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.name, "ANN LEE");
    EXPECT_EQ(r.state, "TX");
    EXPECT_EQ(r.zip, "78701");
    r = reader.ReadEfileRecipient(2);
    EXPECT_EQ(r.state, "ON");
    EXPECT_EQ(r.zip, "M5V 2T6");
    // The country code CA becomes CANADA, while the foreign postal code keeps its inner space.
    EXPECT_EQ(r.country, "CANADA");
    EXPECT_FALSE(reader.ReadEfileRecipient(3).found);

    // kind is the return's form, schema the schema year, and forms the K-1 text. name and careOf
    // are the expected recipient, and an empty name means no recipient may be found.
    const struct {
        const char* what;
        QString kind, schema, forms;
        QString name, careOf;
    } cases[] = {
        {"1120S current", "1120", "2020",
         EfileK1Form("1120SK1_", 1, "AddGroup ShareholderName", Partner("CAL CO", "3 C ST", "WACO")),
         "CAL CO", ""},
        {"1041 person", "1041", "2020",
         EfileK1Form("1041K1_0", 1, "AddGroup BeneficiaryDetail",
                     "\tSet BeneficiaryPersonNm=DEE DOE\r\n\tSet InCareOfNm=ED DOE\r\n\tSet "
                     "AddressLine1Txt=4 D ST\r\n\tSet CityNm=ERIE\r\n"),
         "DEE DOE", "ED DOE"},
        {"1041 business", "1041", "2020",
         EfileK1Form("1041K1_0", 1, "AddGroup BeneficiaryDetail", Partner("FAY TRUST", "5 E ST", "ERIE")),
         "FAY TRUST", ""},
        {"1065 of 2012", "1065", "2012",
         EfileK1Form("1065K_1", 1, "AddGroup PartnerName",
                     "\tSet BusinessNameLine1=GUS\r\n\tSet AddressLine1=6 F ST\r\n\tSet City=RENO\r\n"),
         "GUS", ""},
        {"1041 of 2013", "1041", "2013",
         EfileK1Form("1041K1_0", 1, "AddGroup BeneficiaryDetail",
                     "\tSet BeneficiaryNm=HAL\r\n\tSet InCareOf=IVY\r\n\tSet AddressLine1=7 G ST\r\n\tSet "
                     "City=OMAHA\r\n"),
         "HAL", "IVY"},
        {"1041 of 2012 has none", "1041", "2012",
         EfileK1Form("1041K1_0", 1, "AddGroup BeneficiaryDetail",
                     "\tSet BeneficiaryNm=HAL\r\n\tSet AddressLine1=7 G ST\r\n\tSet City=OMAHA\r\n"),
         "", ""},
        {"current keys in 2012", "1065", "2012",
         EfileK1Form("1065K_1", 1, "AddGroup PartnerName", Partner("JO", "8 H ST", "LIMA")), "", ""},
        {"group outside the form", "1065", "2020",
         "AddGroup PartnerName\r\n" + EfileK1Form("1065K_1", 1, "", Partner("JO", "8 H ST", "LIMA")), "", ""},
        {"no end of form", "1065", "2020",
         "AddForm 1065K_1001\r\nAddGroup PartnerName\r\n" + Partner("JO", "8 H ST", "LIMA"), "", ""},
        {"no city", "1065", "2020",
         EfileK1Form("1065K_1", 1, "AddGroup PartnerName", Partner("JO", "8 H ST", "")), "", ""},
        {"individual return", "1040", "2020",
         EfileK1Form("1065K_1", 1, "AddGroup PartnerName", Partner("JO", "8 H ST", "LIMA")), "", ""},
    };
    // Traced from the table: 1120S reads ShareholderName, and 1041 reads BeneficiaryDetail with
    // either a person name plus InCareOfNm or a business name. Schemas 2012 and 2013 use the older
    // keys without Txt and Nm. A 1041 of 2012 gives none, and current keys under 2012 are not
    // read. The group must sit inside a form, the form must end, and a city is needed. A 1040
    // return reads no K-1s.
    for (const auto& c : cases) {
        EfileFields f;
        f.kind = c.kind;
        f.schemaYear = c.schema;
        f.forms = c.forms;
        // The same reader parses each case in turn, and recipient 1 is checked against that case's
        // text.
        ASSERT_TRUE(reader.ClientFromText(QString::fromLatin1(Efile(f))).found) << c.what;
        const EfileRecipient got = reader.ReadEfileRecipient(1);
        // found is expected exactly when a name is given, so the last six cases must yield no
        // recipient.
        EXPECT_EQ(got.found, !c.name.isEmpty()) << c.what;
        if (!got.found) continue;
        EXPECT_EQ(got.name, c.name) << c.what;
        EXPECT_EQ(got.careOf, c.careOf) << c.what;
    }
}

TEST(EfileClients, ListEntriesAndQuickGrabText) {
    fixtures::DrakeDrive drive(2023);
    EfileFields f;
    f.kind = "1065";
    f.name = "ACME PARTNERS";
    f.manifestName = "ACME PARTNERS";
    // With kind 1065, the name and the manifest name both give the partnership's entry, and the
    // ssn is used as the taxpayer number.
    f.ssn = "120004567";
    f.forms = EfileK1Form("1065K_1", 1, "AddGroup PartnerName",
                          Partner("ANN LEE", "1 A ST", "AUSTIN",
                                  "\tSet StateAbbreviationCd=TX\r\n\tSet ZIPCd=787011234\r\n")) +
              EfileK1Form("1065K_1", 2, "AddGroup PartnerName",
                          Partner("BOB RAY", "2 B ST", "DALLAS", "\tSet StateAbbreviationCd=TX\r\n")) +
              EfileK1Form("1065K_1", 3, "AddGroup PartnerName", Partner("", "3 C ST", "WACO")) +
              EfileK1Form("1065K_1", 4, "AddGroup PartnerName", Partner("NOT READ", "4 D ST", "WACO"));
    const QString path = drive.Write("DRAKE23/DT/9/ABCDEFGH/ABCDEFGH.EF3", Efile(f));
    const DrakeAccess access = drive.Access();
    EfileReader reader(access);
    DrakeClientList list;
    std::vector<int> counts;
    // The callback records the running count after each entry. The null second member leaves no
    // abort flag, in contrast to the cancel test, which passes one.
    LoadProgress progress{[&](int n) { counts.push_back(n); }, nullptr};
    ClientCollector collector(list, progress);
    reader.AddEfileClients(path, collector);
    ASSERT_EQ(list.Count(), 3) << "the partnership and two partners; the nameless form ends the list";
    // One progress call per entry added, in order, with no call for the nameless form or the one
    // after it.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    // The display name is proper-cased, while the grabbed text below keeps the stored capitals.
    EXPECT_EQ(list[1].record.DisplayName(), "Acme Partners");
    // The client's barcode comes from the posted ZIP 62701-1234.
    EXPECT_EQ(list[1].record.PostnetBarcode(), "62701-1234");
    EXPECT_EQ(list[1].record.Categories(), "T");
    // A recipient's display name is the client's name, K1:, and the partner's name, all
    // proper-cased.
    EXPECT_EQ(list[2].record.DisplayName(), "Acme Partners K1: Ann Lee");
    // The partner's nine-digit ZIP stays unhyphenated in the address text, while the barcode gets
    // 78701-1234.
    EXPECT_EQ(list[2].record.FullAddress(), "ANN LEE\r\n1 A ST\r\nAUSTIN, TX  787011234");
    EXPECT_EQ(list[2].record.PostnetBarcode(), "78701-1234");
    EXPECT_EQ(list[3].record.Categories(), "T") << "recipients carry the client's test flag";
    // BOB RAY has a state but no ZIP, and the client's ZIP is not borrowed.
    EXPECT_EQ(list[3].record.PostnetBarcode(), "") << "no ZIP anywhere";

    // EfileAddressList joins the addresses of the listed entries with form feeds, so the fourth
    // form is left out here too. BOB RAY's last line ends in the two spaces that come before a
    // ZIP.
    const QString grabbed = reader.EfileAddressList(path);
    EXPECT_EQ(grabbed, "ACME PARTNERS\r\n12 ELM ST\r\nSPRINGFIELD, IL  62701-1234\fANN LEE\r\n1 A "
                       "ST\r\nAUSTIN, TX  787011234"
                       "\fBOB RAY\r\n2 B ST\r\nDALLAS, TX  ");
    // A missing file gives empty text.
    EXPECT_EQ(reader.EfileAddressList(drive.Path("DRAKE23/DT/missing.EF3")), "");
}

// Of the files written, top, one, two and old are read. Extensions ending in the year digit are
// matched in either case, and EX3 counts as well. The EF2 file, the file three levels down and the
// empty file give no entry.
TEST(EfileScan, FoldersAgeAndCancel) {
    fixtures::DrakeDrive drive(2023);
    EfileFields f;
    drive.Write("DRAKE23/DT/top.EF3", Efile(f));
    drive.Write("DRAKE23/DT/1/one.ef3", Efile(f));                   // names ignore case
    drive.Write("DRAKE23/DT/1/CE000000/two.EX3", Efile(f));          // two levels down
    drive.Write("DRAKE23/DT/1/CE000000/deeper/three.EF3", Efile(f)); // three levels: not read
    drive.Write("DRAKE23/DT/1/other.EF2", Efile(f));                 // another year's digit
    drive.Write("DRAKE23/DT/1/old.EF3", Efile(f), 2);
    drive.Write("DRAKE23/DT/1/empty.EF3", "");
    // A folder loop through a symbolic link is walked once.
    QFile::link(drive.Path("DRAKE23/DT/1"), drive.Path("DRAKE23/DT/1/CE000000/loop"));
    // DT/2 is a second name for folder 1. With both links, the count of 4 shows that each file is
    // still counted once.
    QFile::link(drive.Path("DRAKE23/DT/1"), drive.Path("DRAKE23/DT/2"));

    const DrakeAccess access = drive.Access();
    const struct {
        int age;
        int expected;
    } cases[] = {{32767, 4}, {1, 3}, {0, 3}};
    for (const auto& c : cases) {
        DrakeClientList list;
        ClientCollector collector(list, LoadProgress{});
        ScanEfileData(access, c.age, collector);
        EXPECT_EQ(list.Count(), c.expected) << c.age;
    }

    // The callback sets the flag whose address LoadProgress carries, and the scan checks it after
    // each entry.
    bool abort = false;
    DrakeClientList list;
    LoadProgress progress{[&](int) { abort = true; }, &abort};
    ClientCollector collector(list, progress);
    ScanEfileData(access, 32767, collector);
    EXPECT_EQ(list.Count(), 1) << "stopped after the first entry";
}
