// The USPS check's model: how an address is split and escaped into a request,
// how replies are read, and the texts the user sees.
#include "database/AddressesService.h"
#include "database/UspsAddress.h"
#include "database/UspsSettings.h"
#include "database/WebToolsService.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace {

// One row per input to SplitForUsps; standard says whether a value must come back, and expected is
// compared only when it does, so rows that must be refused leave it empty.
struct SplitCase {
    const char* name;
    QString input;
    bool standard;
    UspsAddress expected;
};

// gtest calls this to print a parameter in failure output; printing only the name keeps the
// QString members and the nested address out of the report.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// From the rows below, the first line becomes the firm, the second-to-last becomes the street, any
// lines between are joined with CRLF into middle, and the last line is split into city, state and
// ZIP. For example, "Salt Lake City, UT 84101-1234" gives city "Salt Lake City," with its comma,
// state "UT" and ZIP "84101-1234".
TEST_P(SplitTest, TakesNameStreetAndCityLine) {
    const SplitCase& c = GetParam();
    const auto a = SplitForUsps(c.input);
    ASSERT_EQ(a.has_value(), c.standard);
    // Refused inputs have no fields to compare, so the test ends once the has_value check has
    // passed.
    if (!a) return;
    EXPECT_EQ(a->firm, c.expected.firm);
    EXPECT_EQ(a->middle, c.expected.middle);
    EXPECT_EQ(a->street, c.expected.street);
    EXPECT_EQ(a->city, c.expected.city);
    EXPECT_EQ(a->state, c.expected.state);
    EXPECT_EQ(a->zip, c.expected.zip);
}

// The last argument names each instance after its case, so failures read as
// Usps/SplitTest.three_lines and so on; the name must stay a valid test identifier, which is why
// the names use underscores only.
INSTANTIATE_TEST_SUITE_P(
    Usps, SplitTest,
    ::testing::Values(
        SplitCase{"three_lines",
                  "JOHN SMITH\r\n123 MAIN ST\r\nANYTOWN ST 12345",
                  true,
                  {"JOHN SMITH", "", "123 MAIN ST", "ANYTOWN", "ST", "12345"}},
        SplitCase{"extra_spaces_keep_the_comma",
                  "John Smith\r\n123 Main St\r\nAnytown,  ST   12345",
                  true,
                  {"John Smith", "", "123 Main St", "Anytown,", "ST", "12345"}},
        SplitCase{"city_of_several_words",
                  "A\r\n1 Elm\r\nSalt Lake City, UT 84101-1234",
                  true,
                  {"A", "", "1 Elm", "Salt Lake City,", "UT", "84101-1234"}},
        SplitCase{"middle_lines_kept",
                  "Acme Inc\r\nATTN BILLING\r\nSuite 4\r\n123 Main St\r\nAnytown, ST 12345",
                  true,
                  {"Acme Inc", "ATTN BILLING\r\nSuite 4", "123 Main St", "Anytown,", "ST", "12345"}},
        SplitCase{"trailing_line_breaks_and_spaces",
                  "  Acme\r\n1 Elm\r\nAnytown, ST 12345\r\n\r\n  ",
                  true,
                  {"Acme", "", "1 Elm", "Anytown,", "ST", "12345"}},
        SplitCase{"zip_only", "Acme\r\n1 Elm\r\n12345", true, {"Acme", "", "1 Elm", "", "", "12345"}},
        SplitCase{"two_words_city_and_zip",
                  "Acme\r\n1 Elm\r\nAnytown 12345",
                  true,
                  {"Acme", "", "1 Elm", "Anytown", "", "12345"}},
        SplitCase{"two_words_city_and_state",
                  "Acme\r\n1 Elm\r\nAnytown ST",
                  true,
                  {"Acme", "", "1 Elm", "Anytown", "ST", ""}},
        SplitCase{"line_feeds_only",
                  "Acme\n1 Elm\nAnytown ST 12345",
                  true,
                  {"Acme", "", "1 Elm", "Anytown", "ST", "12345"}},
        SplitCase{"two_lines", "Acme\r\nAnytown, ST 12345", false, {}},
        SplitCase{"five_characters", "a\nb\nc", false, {}},
        SplitCase{"two_lines_after_trimming", "Acme\r\nAnytown, ST 12345\r\n\r\n", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Letters and digits pass through, and every other character becomes %XX of its Latin-1 byte, so é
// becomes %E9. Ampersand and less-than are first written as XML entities whose own & is then
// percent-encoded, giving %26amp; and %26lt;, while greater-than is only percent-encoded as %3E.
TEST(UspsRequest, EscapesEachCharacterOfAnElementText) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"JOHN SMITH", "JOHN%20SMITH"},
        {"Anytown,", "Anytown%2C"},
        {"A&B&&C", "A%26amp;B%26amp;%26amp;C"},
        {"<b>", "%26lt;b%3E"},
        {"St. 1-2", "St%2E%201%2D2"},
        {"Café", "Caf%E9"},
        {"50%", "50%25"},
    };
    // The streamed text names the failing input, because the loop runs every case under one test
    // name.
    for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeElement(text), escaped) << text.toStdString();
}

TEST(UspsRequest, WritesTheElementsInOrderWithoutSpaces) {
    // The ampersands in the firm and the doubled spaces in the city line check escaping and
    // splitting together.
    const auto a = SplitForUsps("JOHN SMITH & SONS & CO\r\n123 MAIN ST\r\nAnytown,  ST   12345");
    ASSERT_TRUE(a);
    // Element order is fixed: FirmName, Address1, Address2 for the street, City, State, Zip5,
    // Zip4. Empty values still get their element pair, as Address1 and Zip4 show here. Escaped
    // text, such as %20 for each space, is placed into the XML as it is, with no spaces added
    // between elements.
    EXPECT_EQ(WebToolsRequestXml("123ABCDE4567", *a),
              "<AddressValidateRequest USERID=\"123ABCDE4567\"><Revision>1</Revision><Address ID=\"0\">"
              "<FirmName>JOHN%20SMITH%20%26amp;%20SONS%20%26amp;%20CO</FirmName><Address1></Address1>"
              "<Address2>123%20MAIN%20ST</Address2><City>Anytown%2C</City><State>ST</State>"
              "<Zip5>12345</Zip5><Zip4></Zip4></Address></AddressValidateRequest>");
    // The path /ShippingAPITest.dll is appended to the base URL's own path, which here is only
    // "/".
    const QUrl url = WebToolsUrl("https://usps.example/", "ID1", *a);
    EXPECT_EQ(url.path(), "/ShippingAPITest.dll");
    // The service decodes the query once and reads XML with entities.
    const QString decoded = QUrl::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1());
    EXPECT_TRUE(decoded.startsWith("API=Verify&XML=<AddressValidateRequest USERID=\"ID1\">"))
        << decoded.toStdString();
    EXPECT_TRUE(decoded.contains("<FirmName>JOHN SMITH &amp; SONS &amp; CO</FirmName>"))
        << decoded.toStdString();
}

// The query lists firm, streetAddress, city, state, ZIPCode and ZIPPlus4 in that order. The comma
// after the city is dropped, and "12345-6789" is split into its two ZIP parameters. Ampersand and
// # are percent-encoded as %26 and %23.
TEST(UspsRequest, AddressesQueryCarriesThePartsEncoded) {
    const auto a = SplitForUsps("Smith & Sons\r\n12 Oak Rd #4\r\nAnytown, ST 12345-6789");
    ASSERT_TRUE(a);
    const QUrl url = AddressesUrl("https://apis.example", *a);
    EXPECT_EQ(url.path(), "/addresses/v3/address");
    EXPECT_EQ(url.query(QUrl::FullyEncoded),
              "firm=Smith%20%26%20Sons&streetAddress=12%20Oak%20Rd%20%234&city=Anytown&state=ST"
              "&ZIPCode=12345&ZIPPlus4=6789");
    // A ZIP of 00000 leaves out both ZIP parameters, so only firm, street, city and state are
    // sent. This matches the tip in the non-standard-address message.
    const auto unknownZip = SplitForUsps("A\r\n1 Elm\r\nAnytown, ST 00000");
    EXPECT_EQ(AddressesUrl("https://apis.example", *unknownZip).query(QUrl::FullyEncoded),
              "firm=A&streetAddress=1%20Elm&city=Anytown&state=ST");
}

// Holds the raw reply and the two expected results; in each case either corrected or error is
// empty.
struct ReplyCase {
    const char* name;
    QString reply;
    QString corrected;
    QString error;
};

// Corrected text is the street, then a space and the Address1 value when present, then CRLF and
// "CITY, ST  ZIP5[-ZIP4]" with two spaces before the ZIP. With only Address2 present, the empty
// city, state and ZIP still produce ",   ". Entities are not decoded, and an Error Description is
// returned as it stands, including its trailing spaces. Malformed XML and HTML pages are both
// reported as kNoAddressData.
TEST(UspsReply, WebToolsRepliesAreReadAsPlainText) {
    const std::vector<ReplyCase> cases = {
        {"corrected",
         "<?xml version=\"1.0\"?><AddressValidateResponse><Address ID=\"0\"><Address2>123 MAIN ST</Address2>"
         "<City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5><Zip4>6789</Zip4></Address></"
         "AddressValidateResponse>",
         "123 MAIN ST\r\nANYTOWN, ST  12345-6789", ""},
        {"secondary_and_no_zip4",
         "<Address1>APT 4</Address1><Address2>1 "
         "ELM</Address2><City>X</City><State>ST</State><Zip5>12345</Zip5>",
         "1 ELM APT 4\r\nX, ST  12345", ""},
        {"error_description",
         "<Error><Number>-2147219401</Number><Description>Address Not Found.  </Description></Error>", "",
         "Address Not Found.  "},
        {"entities_left_as_they_are", "<Address2>A &amp; B</Address2>", "A &amp; B\r\n,   ", ""},
        {"no_address_data", "<AddressValidateResponse></AddressValidateResponse>", "", kNoAddressData},
        {"closing_tag_first", "</City><City>X", "", kNoAddressData},
        {"malformed_xml", "<Address2>1 ELM<City>X</City", "", kNoAddressData},
        {"html_page", "<html><body><h1>500 Internal Server Error</h1></body></html>", "", kNoAddressData},
    };
    for (const auto& c : cases) {
        const UspsAnswer a = ParseWebToolsReply(c.reply);
        EXPECT_EQ(a.corrected, c.corrected) << c.name;
        EXPECT_EQ(a.error, c.error) << c.name;
    }
}

TEST(UspsReply, AddressesRepliesAreMappedOntoTheSameLines) {
    const std::vector<ReplyCase> cases = {
        {"corrected",
         R"({"firm":"","address":{"streetAddress":"123 MAIN ST","secondaryAddress":"","city":"ANYTOWN",)"
         R"("state":"ST","ZIPCode":"12345","ZIPPlus4":"6789"},"additionalInfo":{}})",
         "123 MAIN ST\r\nANYTOWN, ST  12345-6789", ""},
        {"secondary",
         R"({"address":{"streetAddress":"1 ELM","secondaryAddress":"APT 4","city":"X","state":"ST","ZIPCode":"12345"}})",
         "1 ELM APT 4\r\nX, ST  12345", ""},
        {"error_message",
         R"({"apiVersion":"3.0","error":{"code":"400","message":"Address Not Found.","errors":[]}})", "",
         "Address Not Found."},
        {"error_detail_only", R"({"error":{"code":"400","errors":[{"detail":"Invalid State Code."}]}})", "",
         "Invalid State Code."},
        {"no_address_data", R"({"address":{}})", "", kNoAddressData},
        {"malformed_json", R"({"address":{"streetAddress":"1 ELM")", "", kReplyUnreadable},
        {"html_page", "<html><body>Bad Gateway</body></html>", "", kReplyUnreadable},
    };
    for (const auto& c : cases) {
        const UspsAnswer a = ParseAddressesReply(c.reply.toUtf8());
        EXPECT_EQ(a.corrected, c.corrected) << c.name;
        EXPECT_EQ(a.error, c.error) << c.name;
    }
}

// A fixed UTC time keeps the expiry exact: expires_in 28800 leads to now plus 28740 seconds, sixty
// seconds early. A reply without access_token, or one that is not JSON, yields no token.
TEST(UspsReply, TokenExpiresAMinuteEarly) {
    const QDateTime now = QDateTime(QDate(2026, 1, 2), QTime(3, 0), Qt::UTC);
    const auto t = ParseTokenReply(R"({"access_token":"T1","token_type":"Bearer","expires_in":28800})", now);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->accessToken, "T1");
    EXPECT_EQ(t->expires, now.addSecs(28740));
    EXPECT_FALSE(ParseTokenReply(R"({"error":"invalid_client"})", now));
    EXPECT_FALSE(ParseTokenReply("<html/>", now));
}

// CheckedAddress capitalises the firm and middle lines and replaces the street and city lines with
// the corrected text. The middle line stays where it was, between the firm and the street.
TEST(UspsCheck, FourLineAddressKeepsItsMiddleLineInCapitals) {
    const auto a = SplitForUsps("Acme Billing Dept\r\nAttn Billing\r\n123 Main Street\r\nAnytown, ST 12345");
    ASSERT_TRUE(a);
    const UspsAnswer r = ParseWebToolsReply(
        "<Address2>123 MAIN "
        "ST</Address2><City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5><Zip4>6789</Zip4>");
    EXPECT_EQ(CheckedAddress(*a, r.corrected),
              "ACME BILLING DEPT\r\nATTN BILLING\r\n123 MAIN ST\r\nANYTOWN, ST  12345-6789");
}

// é becomes É, but ß, ƒ and µ are left as they are. Under Unicode case mapping their capitals are
// SS, U+0191 and Greek capital mu, all outside Latin-1, while É is inside it.
TEST(UspsCheck, CapitalsKeepWhatTheRecordCannotHoldInCapitals) {
    const auto a =
        SplitForUsps(QString("Stra\u00dfe \u0192 \u00b5 Caf\u00e9\r\n123 Main Street\r\nAnytown, ST 12345"));
    ASSERT_TRUE(a);
    const UspsAnswer r = ParseWebToolsReply(
        "<Address2>123 MAIN "
        "ST</Address2><City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5><Zip4>6789</Zip4>");
    EXPECT_EQ(CheckedAddress(*a, r.corrected),
              QString("STRA\u00dfE \u0192 \u00b5 CAF\u00c9\r\n123 MAIN ST\r\nANYTOWN, ST  12345-6789"));
}

// Each message shows the description, a blank line, the address, a row of 30 equals signs, a blank
// line and then the body text. With an empty description, as for u below, the address opens the
// text.
TEST(UspsCheck, MessagesShowTheDescriptionAndAddressAboveTheLine) {
    const QString address = "Acme\r\nAnytown, ST 12345";
    const platform::Message n = NonStandardAddressMessage("Acme Entry", address);
    EXPECT_EQ(n.title, "Cannot verify non-standard address");
    EXPECT_EQ(n.icon, platform::MsgIcon::Information);
    EXPECT_EQ(
        n.text,
        "Acme Entry\r\n\r\nAcme\r\nAnytown, ST 12345\r\n==============================\r\n\r\n"
        "Address must be at least 3-lines long, consisting of:\r\n\r\nName\r\nStreet Address/PO Box\r\n"
        "City, ST ZIP\r\n\r\nTip: If you know the City and State but not the ZIP, try using 00000 for the "
        "ZIP. If you know the ZIP but don't know the City and State, enter only the ZIP on the last line.");
    const platform::Message u = UnableToVerifyMessage("", address, "Address Not Found.");
    EXPECT_EQ(u.title, "Unable to verify address");
    EXPECT_EQ(u.text,
              "Acme\r\nAnytown, ST 12345\r\n==============================\r\n\r\nAddress Not Found.");
    // TryAgainMessage appends a blank line and "Try again?" to the given text, and pairs it with
    // Retry/Cancel buttons and a question icon.
    const platform::Message t = TryAgainMessage("The USPS service at apis.usps.com did not answer.");
    EXPECT_EQ(t.title, "USPS Web Tool not responding");
    EXPECT_EQ(t.text, "The USPS service at apis.usps.com did not answer.\r\n\r\nTry again?");
    EXPECT_EQ(t.buttons, platform::MsgButtons::RetryCancel);
    EXPECT_EQ(t.icon, platform::MsgIcon::Question);
}

// An empty store loads as a default UspsSettings, and a save followed by a load gives back equal
// settings. The Web Tools kind is stored as "1". An unknown stored value such as 7 is read back as
// service 0.
TEST(UspsSettings, KeepTheirValuesAndRefuseAnUnknownService) {
    platform::MemorySettingsStore store;
    EXPECT_EQ(settings::LoadUspsSettings(store), UspsSettings{});
    UspsSettings s;
    s.Service = int(UspsServiceKind::WebTools);
    s.ConsumerKey = "key";
    s.WebToolsUserID = "ID1";
    s.AddressesURL = "https://local:1";
    settings::SaveUspsSettings(store, s);
    EXPECT_EQ(settings::LoadUspsSettings(store), s);
    EXPECT_EQ(store.ReadSetting("USPS", "Service"), "1");
    store.WriteSetting("USPS", "Service", "7");
    EXPECT_EQ(settings::LoadUspsSettings(store).Service, 0);
}

// MissingUspsSetup returns an empty string when a request can go ahead; otherwise it returns text
// naming what is missing, which is checked here by substring. Service 0 needs a consumer key, a
// secret that was found and an https address. Service 1 needs only a user ID made of letters and
// digits, so no secret is needed there.
TEST(UspsSettings, SayWhatIsMissingBeforeARequest) {
    using platform::SecretRead;
    using platform::SecretStatus;
    // A SecretRead pairs the store's status with the value read. Unavailable, meaning the store is
    // not running, is reported apart from NotFound.
    const SecretRead none{SecretStatus::NotFound, {}}, ok{SecretStatus::Ok, "s3cret"},
        down{SecretStatus::Unavailable, {}};
    UspsSettings a3;
    a3.ConsumerKey = "key";
    UspsSettings noKey;
    UspsSettings noUserId;
    noUserId.Service = 1;
    UspsSettings web = noUserId;
    web.WebToolsUserID = "123ABC";
    UspsSettings webBadId = web;
    webBadId.WebToolsUserID = "12\"><x";
    UspsSettings plainHttp = a3;
    plainHttp.AddressesURL = "http://apis.usps.com";
    const std::vector<std::tuple<const char*, UspsSettings, SecretRead, QString>> cases = {
        {"ready", a3, ok, ""},
        {"web_tools_ready_without_secret", web, none, ""},
        {"no_key", noKey, ok, "consumer key and consumer secret"},
        {"no_secret", a3, none, "consumer key and consumer secret"},
        {"store_down", a3, down, "secret store, which is not running"},
        {"no_user_id", noUserId, none, "user ID of your USPS Web Tools account"},
        {"bad_user_id", webBadId, none, "only letters and digits"},
        {"plain_http", plainHttp, ok, "must begin with https://"},
    };
    for (const auto& [name, s, secret, expected] : cases) {
        const QString missing = MissingUspsSetup(s, secret);
        if (expected.isEmpty())
            EXPECT_TRUE(missing.isEmpty()) << name << ": " << missing.toStdString();
        else
            EXPECT_TRUE(missing.contains(expected)) << name << ": " << missing.toStdString();
    }
}

} // namespace
