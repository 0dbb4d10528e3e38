// USPS checks through the real HTTP stack, against a local HTTPS server that
// answers from a script: both services, the prompts, the settings screen, the
// main window's Zip+4 buttons, and where the consumer secret may go.
#include "Program.h"
#include "database/screens/UspsChecker.h"
#include "database/screens/frmUSPSSetup.h"
#include "support/LayoutChecks.h"
#include "envelope/MainWindowFixture.h"
#include "platform/linux/QtHttpClient.h"
#include "support/MemorySecretStore.h"
#include "support/ModalScreen.h"
#include "support/RecordingHttpClient.h"
#include "support/TestHttpsServer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using platform::MsgAnswer;

// The typed form has extra spaces between city, state and ZIP; a successful check gives kChecked,
// in capitals with one space after the comma, two before the ZIP, and the ZIP+4 joined by a
// hyphen.
const QString kAddress = "John Smith\r\n123 Main Street\r\nAnytown,  ST   12345";
const QString kChecked = "JOHN SMITH\r\n123 MAIN ST\r\nANYTOWN, ST  12345-6789";
// Mixed case lets a case echo the secret in capitals and in small letters and still expect both
// masked.
const QString kSecret = "s3cret-Consumer-VALUE";

// Helpers for scripted replies, each giving the status, content type and body the test server
// sends back.
ScriptedReply Xml(const QByteArray& body, int status = 200) { return {status, "text/xml", body}; }
ScriptedReply Json(const QByteArray& body, int status = 200) { return {status, "application/json", body}; }
// A token reply in the Addresses service's shape; expires_in defaults to 28800 seconds, eight
// hours, unless a test shortens it.
ScriptedReply Token(const QByteArray& token, int expiresIn = 28800) {
    return Json(R"({"access_token":")" + token + R"(","token_type":"Bearer","expires_in":)" +
                QByteArray::number(expiresIn) + "}");
}
// The Web Tools answer for kAddress, whose street, city, state, ZIP and ZIP+4 together give
// kChecked.
const ScriptedReply kXmlCorrected =
    Xml("<?xml version=\"1.0\"?><AddressValidateResponse><Address ID=\"0\">"
        "<Address2>123 MAIN ST</Address2><City>ANYTOWN</City><State>ST</State>"
        "<Zip5>12345</Zip5><Zip4>6789</Zip4></Address></AddressValidateResponse>");
// The Addresses answer for kAddress, with no firm and no delivery point.
const ScriptedReply kJsonCorrected =
    Json(R"({"firm":"","address":{"streetAddress":"123 MAIN ST","city":"ANYTOWN","state":"ST",)"
         R"("ZIPCode":"12345","ZIPPlus4":"6789"}})");
// It begins like a real Web Tools reply, so only its 10 MB size can make it fail.
const QByteArray kTenMegabytes = "<AddressValidateResponse>" + QByteArray(10 * 1024 * 1024, 'x');

// The services of a check: the scripted server, a client that trusts its
// certificate and nothing else beyond the system's authorities, a secret
// store in memory.
class UspsCheckTest : public ::testing::Test {
protected:
    // The services point at the scripted server's client and the memory secret store before the
    // checker is made from them.
    UspsCheckTest() {
        t.services.http = &http;
        t.services.secrets = &secrets;
        checker = std::make_unique<UspsChecker>(t.services);
    }
    // A non-empty error means the test server could not start, and every test here needs it.
    void SetUp() override { ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString(); }

    // Service 1 selects Web Tools at the test server, with a user ID.
    void UseWebTools() {
        t.settings->WriteSetting("USPS", "Service", "1");
        t.settings->WriteSetting("USPS", "WebToolsURL", server.baseUrl());
        t.settings->WriteSetting("USPS", "WebToolsUserID", "TESTID1");
    }
    // Service 0 selects Addresses 3.0: the consumer key goes into the settings, the secret only
    // into the secret store.
    void UseAddresses3() {
        t.settings->WriteSetting("USPS", "Service", "0");
        t.settings->WriteSetting("USPS", "AddressesURL", server.baseUrl());
        t.settings->WriteSetting("USPS", "ConsumerKey", "consumer-key");
        secrets.values[UspsSecret::kStoreKey] = kSecret;
    }

    TestServices t;
    TestHttpsServer server;
    // Trusts the test server's certificate; it is declared after server because it reads
    // server.certificate() when built.
    platform::QtHttpClient http{{server.certificate()}};
    MemorySecretStore secrets;
    std::unique_ptr<UspsChecker> checker;
};

// One scripted exchange, with what the check must show and return for it.
struct ReplyCase {
    const char* name;
    bool addresses3;
    std::vector<ScriptedReply> replies; // after the token for Addresses 3.0
    QString title;                      // the message shown, none when empty
    QString textEnd;                    // how its text ends
    QString result;
};

// The delivery point both services give goes with the checked address.
TEST_F(UspsCheckTest, TheDeliveryPointComesWithTheCheckedAddress) {
    UseWebTools();
    server.Answer(Xml("<AddressValidateResponse><Address ID=\"0\"><Address2>123 MAIN ST</Address2>"
                      "<City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5><Zip4>6789</Zip4>"
                      "<DeliveryPoint>23</DeliveryPoint></Address></AddressValidateResponse>"));
    // Web Tools gives the delivery point in its DeliveryPoint element.
    const VerifiedAddress xml = checker->Check(kAddress, {});
    EXPECT_EQ(xml.address, kChecked);
    EXPECT_EQ(xml.deliveryPoint, "23");
    // The barcode of a checked address is the ZIP+4 followed by the delivery point: 12345-6789 and
    // 23 give 12345-678923.
    EXPECT_EQ(BarcodeOfChecked(xml), "12345-678923");

    // The Addresses service gives the delivery point under additionalInfo, and its first check
    // needs the token first.
    UseAddresses3();
    server.Answer(Token("T1"));
    server.Answer(Json(R"({"firm":"","address":{"streetAddress":"123 MAIN ST","city":"ANYTOWN","state":"ST",)"
                       R"("ZIPCode":"12345","ZIPPlus4":"6789"},"additionalInfo":{"deliveryPoint":"01"}})"));
    const VerifiedAddress json = checker->Check(kAddress, {});
    EXPECT_EQ(json.address, kChecked);
    EXPECT_EQ(json.deliveryPoint, "01");
    server.Answer(kJsonCorrected);
    // A later reply without additionalInfo must not keep the 01 of the check before it.
    EXPECT_EQ(checker->Check(kAddress, {}).deliveryPoint, "") << "none given, none kept";
}

TEST_F(UspsCheckTest, EachReplyGivesItsAddressOrMessage) {
    // Messages about an address the service could not verify begin with the address sent, a row of
    // = and a blank line.
    const QString head = kAddress + "\r\n==============================\r\n\r\n";
    const QString unable = "Unable to verify address", again = "USPS Web Tool not responding";
    // The two services treat failures differently here: the Web Tools 500 page is read as a reply
    // without address data, while the Addresses 503 page counts as no answer and asks Try again?;
    // malformed XML is reported as no address data, malformed JSON as unreadable.
    const std::vector<ReplyCase> cases = {
        {"xml_corrected", false, {kXmlCorrected}, "", "", kChecked},
        {"xml_error",
         false,
         {Xml("<Error><Number>-1</Number><Description>Address Not Found.</Description></Error>")},
         unable,
         head + "Address Not Found.",
         kAddress},
        {"xml_empty_reply", false, {Xml("")}, again, "Try again?", kAddress},
        {"xml_no_address_data",
         false,
         {Xml("<AddressValidateResponse/>")},
         unable,
         head + kNoAddressData,
         kAddress},
        {"xml_malformed",
         false,
         {Xml("<Address2>1 ELM<City>X</City")},
         unable,
         head + kNoAddressData,
         kAddress},
        {"xml_html_error_page",
         false,
         {{500, "text/html", "<html><h1>Server Error</h1></html>"}},
         unable,
         head + kNoAddressData,
         kAddress},
        {"xml_ten_megabytes", false, {Xml(kTenMegabytes)}, unable, head + kReplyTooLarge, kAddress},
        {"json_corrected", true, {kJsonCorrected}, "", "", kChecked},
        {"json_error",
         true,
         {Json(R"({"error":{"code":"400","message":"Address Not Found."}})", 400)},
         unable,
         head + "Address Not Found.",
         kAddress},
        // A service that echoes the secret, in whatever case: masked all the same.
        {"json_error_echoing_the_secret",
         true,
         {Json(R"({"error":{"code":"400","message":"Bad )" + kSecret.toUpper().toUtf8() + " " +
                   kSecret.toLower().toUtf8() + R"(."}})",
               400)},
         unable,
         head + "Bad ******** ********.",
         kAddress},
        {"json_empty_reply", true, {Json("")}, again, "Try again?", kAddress},
        {"json_no_address_data", true, {Json(R"({"address":{}})")}, unable, head + kNoAddressData, kAddress},
        {"json_malformed", true, {Json(R"({"address":{)")}, unable, head + kReplyUnreadable, kAddress},
        {"json_html_error_page",
         true,
         {{503, "text/html", "<html>Unavailable</html>"}},
         again,
         "Try again?",
         kAddress},
        {"json_ten_megabytes", true, {Json(kTenMegabytes)}, unable, head + kReplyTooLarge, kAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgetting the token makes each Addresses case begin with a token request, which the
        // Token reply answers.
        checker->ForgetToken();
        c.addresses3 ? UseAddresses3() : UseWebTools();
        if (c.addresses3) server.Answer(Token("T1"));
        for (const auto& r : c.replies) server.Answer(r);
        t.messages.clear();
        // Cancel ends a Try again? question without a second request; Ok closes the other
        // messages.
        if (!c.title.isEmpty()) t.messages.Answer(c.title == again ? MsgAnswer::Cancel : MsgAnswer::Ok);
        // A failed check gives back the address as typed.
        EXPECT_EQ(checker->Check(kAddress, {}).address, c.result);
        if (c.title.isEmpty()) {
            EXPECT_TRUE(t.messages.shown().empty());
        } else {
            ASSERT_EQ(t.messages.shown().size(), 1u);
            EXPECT_EQ(t.messages.shown()[0].title, c.title);
            EXPECT_TRUE(t.messages.shown()[0].text.endsWith(c.textEnd))
                << t.messages.shown()[0].text.toStdString();
        }
        // Every scripted reply was used, so the check made as many requests as were scripted.
        EXPECT_EQ(server.repliesLeft(), 0u);
        QCoreApplication::processEvents(); // each case a command of its own
    }
}

TEST_F(UspsCheckTest, WebToolsRequestCarriesTheEscapedXml) {
    UseWebTools();
    server.Answer(kXmlCorrected);
    // The first line goes as FirmName with & escaped, the street line as Address2, and the city
    // keeps its comma; the attention line is neither sent nor changed, while the firm line comes
    // back in capitals though the reply carries no firm.
    EXPECT_EQ(checker->Check("Smith & Sons & Co\r\nATTN BILLING\r\n123 Main Street\r\nAnytown,  ST   12345",
                             "Entry").address,
              "SMITH & SONS & CO\r\nATTN BILLING\r\n123 MAIN ST\r\nANYTOWN, ST  12345-6789");
    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest& r = server.requests()[0];
    EXPECT_EQ(r.method, "GET");
    // The request is a GET to the Verify API, with the XML in the query string.
    EXPECT_TRUE(r.target.startsWith("/ShippingAPITest.dll?API=Verify&XML=")) << r.target.toStdString();
    EXPECT_EQ(r.Query("XML"),
              "<AddressValidateRequest USERID=\"TESTID1\"><Revision>1</Revision><Address ID=\"0\">"
              "<FirmName>Smith &amp; Sons &amp; Co</FirmName><Address1></Address1>"
              "<Address2>123 Main Street</Address2><City>Anytown,</City><State>ST</State>"
              "<Zip5>12345</Zip5><Zip4></Zip4></Address></AddressValidateRequest>");
}

TEST_F(UspsCheckTest, AddressesRequestsATokenOnceAndSendsItAsBearer) {
    UseAddresses3();
    server.Answer(Token("T1"));
    server.Answer(kJsonCorrected);
    server.Answer(kJsonCorrected);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
    ASSERT_EQ(server.requests().size(), 3u) << "the token is kept between checks";
    const RecordedRequest& token = server.requests()[0];
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.target, "/oauth2/v3/token");
    // The token request is a JSON body with the client credentials grant, the consumer key as
    // client ID and the secret from the store.
    const QJsonObject body = QJsonDocument::fromJson(token.body).object();
    EXPECT_EQ(body.value("grant_type").toString(), "client_credentials");
    EXPECT_EQ(body.value("client_id").toString(), "consumer-key");
    EXPECT_EQ(body.value("client_secret").toString(), kSecret);
    const RecordedRequest& address = server.requests()[1];
    EXPECT_EQ(address.method, "GET");
    EXPECT_TRUE(address.target.startsWith("/addresses/v3/address?")) << address.target.toStdString();
    // The address request carries the token from the first reply as a bearer token.
    EXPECT_EQ(address.Header("Authorization"), "Bearer T1");
    EXPECT_EQ(address.Query("streetAddress"), "123 Main Street");
    // Unlike the Web Tools City, the city goes without its trailing comma.
    EXPECT_EQ(address.Query("city"), "Anytown");
    EXPECT_EQ(address.Query("state"), "ST");
    EXPECT_EQ(address.Query("ZIPCode"), "12345");
}

TEST_F(UspsCheckTest, ARefusedTokenIsFetchedAgainOnce) {
    UseAddresses3();
    const ScriptedReply refused = Json(R"({"error":{"code":"401","message":"Unauthorized"}})", 401);
    server.Answer(Token("T1"));
    server.Answer(kJsonCorrected);
    server.Answer(refused); // T1 has expired at the service
    server.Answer(Token("T2"));
    server.Answer(kJsonCorrected);
    // The first check uses T1 and one address request; the second is refused, so it fetches T2 and
    // sends again: five requests in all.
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
    ASSERT_EQ(server.requests().size(), 5u);
    EXPECT_EQ(server.requests()[3].target, "/oauth2/v3/token");
    EXPECT_EQ(server.requests()[4].Header("Authorization"), "Bearer T2");

    // A fresh token refused as well is not fetched a third time.
    checker->ForgetToken();
    server.Answer(Token("T3"));
    server.Answer(refused);
    t.messages.Answer(MsgAnswer::Ok);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kAddress);
    EXPECT_EQ(server.requests().size(), 7u);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_TRUE(t.messages.shown()[0].text.endsWith("Unauthorized"));
}

TEST_F(UspsCheckTest, AnExpiredTokenIsFetchedAgainBeforeTheRequest) {
    QDateTime now = QDateTime::currentDateTimeUtc();
    UspsToken token;
    // Given its own token and a clock the test moves, the service is driven without the checker.
    AddressesService service(http, 5000, server.baseUrl(), "consumer-key", kSecret, token,
                             [&now] { return now; });
    // Both tokens last 120 seconds.
    server.Answer(Token("T1", 120));
    server.Answer(kJsonCorrected);
    server.Answer(Token("T2", 120));
    server.Answer(kJsonCorrected);
    const auto address = SplitForUsps(kAddress);
    EXPECT_FALSE(service.Verify(*address).noReply);
    now = now.addSecs(61); // past its lifetime less the minute kept in hand
    // 120 - 60 leaves 60 seconds of use, so at 61 seconds T2 is fetched before the second address
    // request, making four requests.
    EXPECT_FALSE(service.Verify(*address).noReply);
    ASSERT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(server.requests()[2].target, "/oauth2/v3/token");
    EXPECT_EQ(server.requests()[3].Header("Authorization"), "Bearer T2");
}

// The token kept between checks belongs to the consumer key and service that
// obtained it: another key or service address asks for its own first.
TEST_F(UspsCheckTest, AKeptTokenServesOnlyItsOwnKeyAndService) {
    const struct {
        const char* what;
        QString key;
        QString path; // after the server's address
        bool newToken;
    } cases[] = {
        {"the same key and service", "consumer-key", "", false},
        {"another consumer key", "other-key", "", true},
        {"another service address", "consumer-key", "/other", true},
    };
    const auto address = SplitForUsps(kAddress);
    ASSERT_TRUE(address);
    // Each case starts from a fresh token, which a first service for consumer-key at the server
    // fills with T1.
    for (const auto& c : cases) {
        UspsToken token;
        AddressesService first(http, 5000, server.baseUrl(), "consumer-key", kSecret, token);
        server.Answer(Token("T1"));
        server.Answer(kJsonCorrected);
        ASSERT_FALSE(first.Verify(*address).noReply) << c.what;
        const size_t before = server.requests().size();
        // The second service shares that token but may differ in key or service address.
        AddressesService second(http, 5000, server.baseUrl() + c.path, c.key, kSecret, token);
        if (c.newToken) server.Answer(Token("T2"));
        server.Answer(kJsonCorrected);
        EXPECT_FALSE(second.Verify(*address).noReply) << c.what;
        // One request when T1 still serves, two when a new token is fetched first.
        ASSERT_EQ(server.requests().size() - before, c.newToken ? 2u : 1u) << c.what;
        if (c.newToken) {
            const RecordedRequest& request = server.requests()[before];
            // The token path follows the service address, so /other puts it at
            // /other/oauth2/v3/token.
            EXPECT_EQ(request.target, c.path.toUtf8() + "/oauth2/v3/token") << c.what;
            EXPECT_EQ(QJsonDocument::fromJson(request.body).object().value("client_id").toString(), c.key)
                << c.what;
        }
        EXPECT_EQ(server.requests().back().Header("Authorization"), c.newToken ? "Bearer T2" : "Bearer T1")
            << c.what;
    }
}

TEST_F(UspsCheckTest, NoAnswerInTimeAsksAndRetrySendsAgain) {
    UseWebTools();
    // 300 ms keeps the wait short and shows in the message as 0.3 seconds.
    checker->SetTimeout(300);
    ScriptedReply silent;
    silent.silent = true;
    // The first request gets no answer; Retry sends a second, which the corrected address answers.
    server.Answer(silent);
    server.Answer(kXmlCorrected);
    t.messages.Answer(MsgAnswer::Retry);
    QString statusWindow;
    // Runs when the question is shown and records the visible modal window and its status text,
    // showing the lookup window is still up while the question is asked.
    t.messages.onShow = [&statusWindow](const platform::Message&) {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            if (auto* label = modal->findChild<QLabel*>("lblStatus"))
                statusWindow = modal->objectName() + ": " + label->text();
    };
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
    EXPECT_EQ(statusWindow, "frmUSPS: Performing USPS Address Lookup") << "shown while the request waits";
    // Two requests: the one that timed out and the retry.
    EXPECT_EQ(server.requests().size(), 2u);
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0],
              TryAgainMessage("The USPS service at 127.0.0.1 did not answer within 0.3 seconds."));
}

// Each reason a check gives no address is named: the message says what went
// wrong, with "Try again?" where trying again may help.
TEST_F(UspsCheckTest, EachFailureSaysWhatWentWrong) {
    // A port nothing listens on: the connection is refused.
    QTcpServer closed;
    // Listening takes a free local port; closing it leaves a port where connections are refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refusedUrl = "https://127.0.0.1:" + QString::number(closed.serverPort());
    closed.close();
    // A client without the test certificate, so the server's certificate cannot be verified.
    platform::QtHttpClient untrusting;
    ScriptedReply silent;
    silent.silent = true;
    const QString head = kAddress + "\r\n==============================\r\n\r\n";
    const QString again = "\r\n\r\nTry again?";
    // requests counts what reached the test server: none when the connection fails or the
    // certificate is not trusted, one for the refused credentials, two when a token was issued
    // first.
    const struct {
        const char* what;
        bool addresses3;
        QString url; // empty: the test server
        platform::HttpClient* client;
        std::vector<ScriptedReply> replies;
        QString title, text;
        size_t requests;
    } cases[] = {
        {"refused connection", false, refusedUrl, &http, {}, "USPS Web Tool not responding",
         "No connection to the USPS service at 127.0.0.1 could be made.\r\n\r\n"
         "The system said: Connection refused" + again, 0},
        {"untrusted certificate", false, {}, &untrusting, {}, "USPS Web Tool not responding",
         "The identity of the USPS service at 127.0.0.1 could not be verified: its certificate is not "
         "trusted. Nothing was sent to it." + again, 0},
        {"silence past the timeout", false, {}, &http, {silent}, "USPS Web Tool not responding",
         "The USPS service at 127.0.0.1 did not answer within 0.3 seconds." + again, 1},
        {"a server error page", true, {}, &http, {Token("T1"), {503, "text/html", "<html>Down</html>"}},
         "USPS Web Tool not responding",
         "The USPS service at 127.0.0.1 is not working at the moment (503 Scripted)." + again, 2},
        {"credentials refused", true, {}, &http,
         {Json(R"({"error":"invalid_client","error_description":"Client authentication failed"})", 401)},
         "Unable to verify address",
         head + "The USPS service did not accept the consumer key and secret.\r\n\r\n"
                "Client authentication failed", 1},
        {"a fresh token refused", true, {}, &http, {Token("T1"), {401, "text/html", "<html>No</html>"}},
         "Unable to verify address", head + "The USPS service did not accept the consumer key and secret.", 2},
        {"the service's error", true, {}, &http,
         {Token("T1"), Json(R"({"error":{"code":"400","message":"Invalid ZIP Code."}})", 400)},
         "Unable to verify address", head + "Invalid ZIP Code.", 2},
    };
    // Set once for all cases; the silent case waits this long.
    checker->SetTimeout(300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        checker->ForgetToken();
        c.addresses3 ? UseAddresses3() : UseWebTools();
        // A case's own URL replaces the test server's for the selected service.
        if (!c.url.isEmpty()) t.settings->WriteSetting("USPS", c.addresses3 ? "AddressesURL" : "WebToolsURL", c.url);
        // The client is swapped for each case and set back after it, so the next case uses the
        // trusting client again.
        t.services.http = c.client;
        for (const auto& r : c.replies) server.Answer(r);
        const size_t before = server.requests().size();
        t.messages.clear();
        // Try again? questions are cancelled so no case retries; the other messages are closed
        // with Ok.
        t.messages.Answer(c.title == "Unable to verify address" ? MsgAnswer::Ok : MsgAnswer::Cancel);
        EXPECT_EQ(checker->Check(kAddress, {}).address, kAddress);
        EXPECT_EQ(server.requests().size() - before, c.requests) << "nothing is sent over an unverified connection";
        ASSERT_EQ(t.messages.shown().size(), 1u);
        EXPECT_EQ(t.messages.shown()[0].title, c.title);
        EXPECT_EQ(t.messages.shown()[0].text, c.text);
        EXPECT_EQ(server.repliesLeft(), 0u);
        t.services.http = &http;
        QCoreApplication::processEvents(); // the command ends
    }
}

// A service address that is not HTTPS gets no request at all, not even the
// token's; the check says what to change instead.
TEST_F(UspsCheckTest, NothingGoesOutOverPlainHttp) {
    // Records each request it is given, so the count shows what went out.
    RecordingHttpClient recording;
    t.services.http = &recording;
    const struct {
        const char* what;
        const char* key;
        QString url;
        bool sent;
    } cases[] = {
        {"Addresses 3.0 over HTTPS", "AddressesURL", "https://apis.example.com", true},
        {"Addresses 3.0 over HTTP", "AddressesURL", "http://apis.example.com", false},
        {"Web Tools over HTTPS", "WebToolsURL", "https://tools.example.com", true},
        {"Web Tools over HTTP", "WebToolsURL", "http://tools.example.com", false},
    };
    // The service's other settings come from UseAddresses3 or UseWebTools; only its URL is set for
    // each case.
    for (const auto& c : cases) {
        if (QString(c.key) == "AddressesURL")
            UseAddresses3();
        else
            UseWebTools();
        t.settings->WriteSetting("USPS", c.key, c.url);
        checker = std::make_unique<UspsChecker>(t.services); // a check of its own, as from another command
        recording.sent.clear();
        t.messages.clear();
        // Over HTTPS the check ends in a Try again? question, cancelled here; over HTTP the setup
        // message is declined with No.
        t.messages.Answer(c.sent ? MsgAnswer::Cancel : MsgAnswer::No);
        EXPECT_EQ(checker->Check(kAddress, {}).address, kAddress) << c.what;
        // Over HTTPS exactly one request goes out before the check stops; over HTTP none at all.
        EXPECT_EQ(recording.sent.size(), c.sent ? 1u : 0u) << c.what;
        if (c.sent && !recording.sent.empty()) {
            // The request goes to the host of the configured URL.
            EXPECT_EQ(recording.sent[0].url.host(), QUrl(c.url).host()) << c.what;
        }
        ASSERT_EQ(t.messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(t.messages.shown()[0].title, c.sent ? TryAgainMessage({}).title : kUspsSetupTitle) << c.what;
        if (!c.sent) {
            EXPECT_TRUE(t.messages.shown()[0].text.contains("must begin with https://")) << c.what;
        }
    }
    t.services.http = &http;
}

TEST_F(UspsCheckTest, AShortAddressIsNotSent) {
    UseWebTools();
    t.messages.Answer(MsgAnswer::Ok);
    // Two lines are too few to send; the address comes back unchanged and the message names the
    // entry it was given.
    EXPECT_EQ(checker->Check("Acme\r\nAnytown, ST 12345", "Acme Entry").address, "Acme\r\nAnytown, ST 12345");
    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0], NonStandardAddressMessage("Acme Entry", "Acme\r\nAnytown, ST 12345"));
}

TEST_F(UspsCheckTest, WithoutCredentialsItExplainsInsteadOfSending) {
    // No settings were written, so neither service has credentials; No declines opening the
    // settings screen.
    t.messages.Answer(MsgAnswer::No);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kAddress);
    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "USPS Verification Not Set Up");
    EXPECT_EQ(
        t.messages.shown()[0].text,
        "To verify addresses, enter the consumer key and consumer secret of your USPS developer account "
        "(Options menu, USPS Verification Settings).\r\n\r\nOpen the USPS verification settings now?");
}

// The settings screen, driven the way a user would.
class UspsSettingsScreenTest : public UspsCheckTest {
protected:
    // Finds a line edit by object name; ASSERT_NE here returns only from this helper, so a missing
    // box fails the test without stopping it.
    void Fill(QWidget* screen, const char* box, const QString& text) {
        auto* edit = screen->findChild<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr) << box;
        edit->setText(text);
    }
    // Clicks a push button found by object name, under the same failure rule as Fill.
    void Click(QWidget* screen, const char* button) {
        auto* b = screen->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Opens the screen, enters the Addresses 3.0 credentials and presses OK.
    void EnterCredentials(const QString& secret = kSecret) {
        // The steps run against the settings screen that ShowSettings opens and end with OK.
        ModalScreen screen([this, secret](QWidget* s) {
            Fill(s, "txtAddressesURL", server.baseUrl());
            Fill(s, "txtConsumerKey", "consumer-key");
            Fill(s, "txtConsumerSecret", secret);
            Click(s, "cmdOK");
        });
        checker->ShowSettings();
    }
};

TEST_F(UspsSettingsScreenTest, SecretGoesToTheSecretStoreNotTheSettingsFile) {
    EnterCredentials();
    // The secret lands in the memory store and the key in the settings, and the next check uses
    // both.
    EXPECT_EQ(secrets.values[UspsSecret::kStoreKey], kSecret);
    EXPECT_EQ(t.settings->ReadSetting("USPS", "ConsumerKey"), "consumer-key");
    server.Answer(Token("T1"));
    server.Answer(kJsonCorrected);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
}

TEST_F(UspsSettingsScreenTest, WithoutASecretStoreTheSecretIsKeptForThisRunOnlyWhenAsked) {
    // With the store not running, the screen asks whether to keep the secret for this run; No
    // keeps nothing.
    secrets.running = false;
    t.messages.Answer(MsgAnswer::No);
    EnterCredentials();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "Secret Store Not Available");
    t.messages.Answer(MsgAnswer::No); // the check explains what is missing
    EXPECT_EQ(checker->Check(kAddress, {}).address, kAddress);
    // The second message explains that the secret needs the store, which is not running.
    EXPECT_TRUE(t.messages.shown()[1].text.contains("secret store, which is not running"));

    t.messages.clear();
    // Yes keeps the secret for the run: the check works while the store stays empty.
    t.messages.Answer(MsgAnswer::Yes);
    EnterCredentials();
    server.Answer(Token("T1"));
    server.Answer(kJsonCorrected);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
    EXPECT_TRUE(secrets.values.empty());

    // The store runs again and a new secret is saved there: it replaces the
    // one kept for the run.
    secrets.running = true;
    const QString renewed = "n3w-Consumer-VALUE";
    EnterCredentials(renewed);
    EXPECT_EQ(secrets.values[UspsSecret::kStoreKey], renewed);
    EXPECT_EQ(checker->secret().Read().value, renewed);
    server.Answer(Token("T2"));
    server.Answer(kJsonCorrected);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
    // Four requests: T1 and its address request, then T2 and its address request; the third, T2's
    // token request, carries the renewed secret.
    ASSERT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(QJsonDocument::fromJson(server.requests()[2].body).object().value("client_secret").toString(),
              renewed);
}

TEST_F(UspsSettingsScreenTest, TestConnectionReportsWhatTheServiceSaid) {
    UseWebTools();
    server.Answer(kXmlCorrected);
    // The second press is answered with a Web Tools error, which the screen reports as the
    // service's error.
    server.Answer(Xml("<Error><Description>Authorization failure.</Description></Error>"));
    t.messages.Answer(MsgAnswer::Ok);
    t.messages.Answer(MsgAnswer::Ok);
    // Test is pressed twice, then Cancel closes the screen.
    ModalScreen screen([this](QWidget* s) {
        Click(s, "cmdTest");
        Click(s, "cmdTest");
        Click(s, "cmdCancel");
    });
    checker->ShowSettings();
    ASSERT_EQ(t.messages.shown().size(), 2u);
    EXPECT_EQ(t.messages.shown()[0].title, "USPS Connection Test");
    EXPECT_EQ(t.messages.shown()[0].text,
              "The connection works. USPS answered:\r\n\r\n123 MAIN ST\r\nANYTOWN, ST  12345-6789");
    EXPECT_EQ(t.messages.shown()[1].text,
              "The USPS service answered with an error:\r\n\r\nAuthorization failure.");
    ASSERT_EQ(server.requests().size(), 2u);
    // Test sends a fixed sample address, not one typed anywhere.
    EXPECT_TRUE(server.requests()[0].Query("XML").contains("<Address2>475 L'Enfant Plaza SW</Address2>"));
}

// Everything Qt logs while a check runs.
std::vector<QString>* g_log = nullptr;
// Qt takes only a plain function as a message handler, so the log is reached through g_log;
// messages logged while g_log is null are dropped.
void CaptureLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (g_log) g_log->push_back(text);
}

TEST_F(UspsSettingsScreenTest, TheSecretAppearsInNoSettingsLogOrMessage) {
    std::vector<QString> log;
    g_log = &log;
    // Every Qt message from entering the credentials to the end of the check is captured, and the
    // previous handler is put back before any assertion can stop the test.
    const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
    EnterCredentials();
    // A service that echoes the secret back in its refusal.
    server.Answer(Json(
        R"({"error":"invalid_client","error_description":"Bad secret )" + kSecret.toUtf8() + R"("})", 401));
    t.messages.Answer(MsgAnswer::Ok);
    // The echoed secret comes back in a 401 refusal of the token request.
    EXPECT_EQ(checker->Check(kAddress, {}).address, kAddress);
    qInstallMessageHandler(previous);
    g_log = nullptr;

    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_TRUE(t.messages.shown()[0].text.contains("did not accept the consumer key and secret"));
    for (const auto& m : t.messages.shown()) EXPECT_FALSE(m.text.contains(kSecret)) << m.text.toStdString();
    for (const auto& line : log) EXPECT_FALSE(line.contains(kSecret)) << line.toStdString();
    // Resetting the settings object writes the file out so it can be read from disk.
    t.settings.reset(); // written out
    QFile ini(t.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("consumer-key"));
    EXPECT_FALSE(text.contains(kSecret.toUtf8()));
    // Gives t a settings object again after the reset.
    t.RestartSettings();
}

// The main window's two Zip+4 buttons with the checker of the run.
class UspsMainWindowTest : public MainWindowTest {
protected:
    // The same services and Web Tools settings as UseWebTools, on top of the main window's setup.
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        t.services.http = &http;
        t.services.secrets = &secrets;
        checker = std::make_unique<UspsChecker>(t.services);
        t.settings->WriteSetting("USPS", "Service", "1");
        t.settings->WriteSetting("USPS", "WebToolsURL", server.baseUrl());
        t.settings->WriteSetting("USPS", "WebToolsUserID", "TESTID1");
    }
    // Opens the main window with its address check going through this test's checker.
    std::unique_ptr<frmMain> OpenChecking() {
        auto w = Open();
        w->seams.verifyAddress = checker->Verifier();
        return w;
    }
    // server comes before http, which reads its certificate.
    TestHttpsServer server;
    platform::QtHttpClient http{{server.certificate()}};
    MemorySecretStore secrets;
    std::unique_ptr<UspsChecker> checker;
};

TEST_F(UspsMainWindowTest, MailingZip4PutsTheCheckedAddressAndItsBarcodeIntoTheBoxes) {
    auto w = OpenChecking();
    // The text box uses LF line ends, and the check's result comes back there with LF as well.
    Child<QPlainTextEdit>(w.get(), "txtAddr2")
        ->setPlainText("John Smith\n123 Main Street\nAnytown,  ST   12345");
    server.Answer(kXmlCorrected);
    Child<QPushButton>(w.get(), "cmdUSPS2")->click();
    EXPECT_EQ(Child<QPlainTextEdit>(w.get(), "txtAddr2")->toPlainText(),
              "JOHN SMITH\n123 MAIN ST\nANYTOWN, ST  12345-6789");
    // The barcode box and the job get the checked ZIP+4, and the composer sees no mismatch between
    // them.
    EXPECT_EQ(Child<QLineEdit>(w.get(), "txtBarcode")->text(), "12345-6789");
    EXPECT_EQ(w->Job().BarcodeText, "12345-6789");
    EXPECT_FALSE(w->composer().BarcodeMismatch());
}

TEST_F(UspsMainWindowTest, Zip4ChecksEachTaggedEntryWithItsName) {
    auto w = OpenChecking();
    const std::vector<AddressRecord> picked = {
        AddressRecord::FromFields("First Client", "First Client\r\n1 Elm St\r\nAnytown, ST 12345", "12345",
                                  "", "*"),
        AddressRecord::FromFields("Second Client", "Second Client\r\n2 Oak Ave\r\nOthertown, ST 54321",
                                  "54321", "", "*")};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        // Picking clients for a side returns these two entries and locks that side.
        w->seams.selectDrakeClients = [&](int, int&) { return picked; };
        Child<QPushButton>(w.get(), side == 0 ? "cmdDrake1" : "cmdDrake2")->click();
        ASSERT_TRUE(w->IsLocked(side));
        // The first entry's check adds ZIP+4 0001; the second's fails with Address Not Found.
        server.Answer(
            Xml("<Address2>1 ELM ST</Address2><City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5>"
                "<Zip4>0001</Zip4>"));
        server.Answer(Xml("<Error><Description>Address Not Found.</Description></Error>"));
        t.messages.clear();
        t.messages.Answer(MsgAnswer::Ok);
        Child<QPushButton>(w.get(), side == 0 ? "cmdUSPS1" : "cmdUSPS2")->click();
        const auto& list = w->composer().TaggedList(side);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].FullAddress(), "FIRST CLIENT\r\n1 ELM ST\r\nANYTOWN, ST  12345-0001");
        // The entry that failed keeps its address.
        EXPECT_EQ(list[1].FullAddress(), picked[1].FullAddress());
        // Only the mailing side's barcodes follow the checked ZIP codes.
        EXPECT_EQ(list[0].PostnetBarcode(), side == 1 ? "12345-0001" : "12345");
        EXPECT_EQ(list[1].PostnetBarcode(), "54321");
        ASSERT_EQ(t.messages.shown().size(), 1u);
        // The failure message begins with the entry's name, then its address as it was.
        EXPECT_TRUE(t.messages.shown()[0].text.startsWith("Second Client\r\n\r\nSecond Client\r\n2 Oak Ave"));
    }
}

// Cancel in "Try again?" stops the whole selection: no entry after it is
// sent or asked about, and the next press checks again.
TEST_F(UspsMainWindowTest, CancelInTryAgainStopsTheWholeSelection) {
    // 300 ms makes the silent reply time out quickly.
    checker->SetTimeout(300);
    auto w = OpenChecking();
    const std::vector<AddressRecord> picked = {
        AddressRecord::FromFields("A", "A\r\n1 Elm St\r\nAnytown, ST 12345", "12345", "", "*"),
        AddressRecord::FromFields("B", "B\r\n2 Elm St\r\nAnytown, ST 12345", "12345", "", "*"),
        AddressRecord::FromFields("C", "C\r\n3 Elm St\r\nAnytown, ST 12345", "12345", "", "*")};
    w->seams.selectDrakeClients = [&](int, int&) { return picked; };
    Child<QPushButton>(w.get(), "cmdDrake2")->click();
    ScriptedReply silent;
    silent.silent = true;
    server.Answer(silent);
    t.messages.Answer(MsgAnswer::Cancel);
    Child<QPushButton>(w.get(), "cmdUSPS2")->click();
    ASSERT_EQ(t.messages.shown().size(), 1u) << "asked once, not for each entry";
    EXPECT_EQ(t.messages.shown()[0].text,
              "The USPS service at 127.0.0.1 did not answer within 0.3 seconds.\r\n\r\nTry again?");
    // One request only: B and C are neither sent nor asked about, and all three addresses stay as
    // they were.
    EXPECT_EQ(server.requests().size(), 1u);
    for (size_t i = 0; i < picked.size(); ++i)
        EXPECT_EQ(w->composer().TaggedList(1)[i].FullAddress(), picked[i].FullAddress());

    // Processing events ends the command, so the next press is a new one.
    QCoreApplication::processEvents();
    // Replies without Zip4 give the ZIP alone, still placed after two spaces.
    server.Answer(Xml("<Address2>1 ELM ST</Address2><City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5>"));
    server.Answer(Xml("<Address2>2 ELM ST</Address2><City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5>"));
    server.Answer(Xml("<Address2>3 ELM ST</Address2><City>ANYTOWN</City><State>ST</State><Zip5>12345</Zip5>"));
    Child<QPushButton>(w.get(), "cmdUSPS2")->click();
    // Three more requests, one per entry, make four in all.
    EXPECT_EQ(server.requests().size(), 4u) << "the next press checks every entry";
    EXPECT_EQ(w->composer().TaggedList(1)[2].FullAddress(), "C\r\n3 ELM ST\r\nANYTOWN, ST  12345");
}

// The lookup window shows its whole caption.
TEST_F(UspsCheckTest, TheLookupWindowShowsItsWholeCaption) {
    UseWebTools();
    server.Answer(kXmlCorrected);
    bool seen = false;
    // The timer looks at the active modal window every 10 ms while Check waits, and seen makes it
    // check the lookup window only once.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (seen || !modal || modal->objectName() != "frmUSPS" || !modal->isVisible()) return;
        auto* label = modal->findChild<QLabel*>("lblStatus");
        ASSERT_NE(label, nullptr);
        seen = true;
        EXPECT_EQ(label->text(), "Performing USPS Address Lookup");
        // The label must be wide and tall enough for its text and lie wholly inside the window.
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height());
        EXPECT_TRUE(modal->rect().contains(QRect(label->mapTo(modal, QPoint(0, 0)), label->size())));
    });
    look.start(10);
    EXPECT_EQ(checker->Check(kAddress, {}).address, kChecked);
    EXPECT_TRUE(seen);
}

TEST_F(UspsMainWindowTest, WithoutCredentialsASelectionIsExplainedOnce) {
    // An empty user ID leaves Web Tools without credentials.
    t.settings->WriteSetting("USPS", "WebToolsUserID", "");
    auto w = OpenChecking();
    w->seams.selectDrakeClients = [](int, int&) {
        return std::vector<AddressRecord>{
            AddressRecord::FromFields("A", "A\r\n1 Elm St\r\nAnytown, ST 12345", "12345", "", "*"),
            AddressRecord::FromFields("B", "B\r\n2 Elm St\r\nAnytown, ST 12345", "12345", "", "*"),
            AddressRecord::FromFields("C", "C\r\n3 Elm St\r\nAnytown, ST 12345", "12345", "", "*")};
    };
    Child<QPushButton>(w.get(), "cmdDrake1")->click();
    t.messages.Answer(MsgAnswer::No);
    Child<QPushButton>(w.get(), "cmdUSPS1")->click();
    // One message for the whole selection of three entries, none of them sent or changed.
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "USPS Verification Not Set Up");
    EXPECT_EQ(w->composer().TaggedList(0)[2].FullAddress(), "C\r\n3 Elm St\r\nAnytown, ST 12345");
    EXPECT_TRUE(server.requests().empty());

    // The next press explains again.
    QCoreApplication::processEvents();
    t.messages.Answer(MsgAnswer::No);
    Child<QPushButton>(w.get(), "cmdUSPS1")->click();
    // A second press in a new command explains again, making two messages.
    EXPECT_EQ(t.messages.shown().size(), 2u);
}

TEST(UspsStartup, TheRunsCheckerServesTheZip4ButtonsAndTheMenu) {
    TestServices t;
    platform::QtHttpClient http;
    t.services.http = &http;
    // Started with default settings, the program has a checker and a main window; with no
    // credentials the Zip+4 button explains instead of sending.
    StartedProgram program = RunStartup(t.services, {"tolvane"});
    ASSERT_NE(program.mainWindow, nullptr);
    ASSERT_NE(program.usps, nullptr);
    frmMain& w = *program.mainWindow;
    w.findChild<QPlainTextEdit*>("txtAddr1")->setPlainText("Acme\n1 Elm St\nAnytown, ST 12345");
    t.messages.Answer(MsgAnswer::No);
    w.findChild<QPushButton*>("cmdUSPS1")->click();
    ASSERT_EQ(t.messages.shown().size(), 1u);
    EXPECT_EQ(t.messages.shown()[0].title, "USPS Verification Not Set Up");
    QString opened;
    ModalScreen settings([&opened](QWidget* s) {
        opened = s->objectName();
        s->findChild<QPushButton*>("cmdCancel")->click();
    });
    // The menu entry opens the settings screen, which Cancel closes here.
    w.findChild<QAction*>("mnuUspsSettings")->trigger();
    EXPECT_EQ(opened, "frmUSPSSetup");
    w.close();
}

// At its smallest the settings screen shows its texts whole, the service
// addresses included.
TEST(UspsStartup, TheSettingsScreenShowsItsTextsWholeAtItsSmallestSize) {
    TestServices t;
    platform::QtHttpClient http;
    t.services.http = &http;
    StartedProgram program = RunStartup(t.services, {"tolvane"});
    ASSERT_NE(program.mainWindow, nullptr);
    bool checked = false;
    ModalScreen settings([&checked](QWidget* s) {
        // Resizes to the larger of minimumSize and minimumSizeHint in each direction, the smallest
        // size the screen can take, and lets the layout settle before the check.
        s->resize(s->minimumSize().expandedTo(s->minimumSizeHint()));
        QApplication::processEvents();
        ExpectNothingClipped(s, "at the smallest size");
        checked = true;
        s->findChild<QPushButton*>("cmdCancel")->click();
    });
    program.mainWindow->findChild<QAction*>("mnuUspsSettings")->trigger();
    // checked shows the steps ran on the settings screen.
    EXPECT_TRUE(checked);
    program.mainWindow->close();
}

} // namespace
