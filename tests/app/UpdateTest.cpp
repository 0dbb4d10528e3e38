/*
 * Tests the update feature: parsing and comparing versions, the check that fetches
 * TolvaneVersion.ini from the configured HTTPS server, and the frmUpdate window that asks,
 * downloads the package and its signature, verifies both and hands the saved file to the shell.
 * Many tests run against a local TestHttpsServer whose replies are queued in the order the
 * requests will arrive. Answers for message boxes are queued before the code under test shows
 * them. Expected texts use CR LF breaks, as the code produces them. The last test drives the same
 * check through program start-up and the main menu.
 */
#include "Program.h"
#include "app/UpdateCheck.h"
#include "app/Version.h"
#include "app/screens/frmUpdate.h"
#include "envelope/screens/frmMain.h"
#include "platform/SignatureCheck.h"
#include "platform/linux/QtHttpClient.h"
#include "support/RecordingHttpClient.h"
#include "support/TestFiles.h"
#include "support/TestHttpsServer.h"
#include "support/TestServices.h"
#include "support/UpdatePackages.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using platform::MsgAnswer;

TEST(UpdateVersions, ComparedByTheirFourNumbers) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"4.2.0.37", "4.2.0.37", 0},      {"4.10.0.1", "4.9.0.5", 1}, {"4.2.0.9", "4.2.0.10", -1},
        {"2025.1.0.1", "2024.9.0.99", 1}, {"4.2", "4.2.0.0", 0},      {" 4.2.0.1 ", "4.2.0.1", 0},
        {"4.x.0.1", "4.0.0.1", 0},
    };
    for (const auto& c : cases) {
        const int result = update::CompareVersions(c.a, c.b);
        // CompareVersions may return any magnitude, so only its sign is compared; (result > 0) -
        // (result < 0) maps it to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(update::LocalVersionText(),
              QString("%1.%2.0.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kBuild));
}

TEST(UpdateVersions, VersionFileKeys) {
    const QString text =
        "Version=9.9.9.9\r\nversion=8.8.8.8\r\nChanges=One/nTwo\r\nVersion=1.2.0.3\r\nTail=x";
    EXPECT_EQ(update::VersionFileValue(text, "Version"), "1.2.0.3") << "not on the first line, exact case";
    EXPECT_EQ(update::VersionFileValue(text, "Changes"), "One/nTwo");
    EXPECT_EQ(update::VersionFileValue(text, "Tail"), "x");
    EXPECT_EQ(update::VersionFileValue(text, "Missing"), "");
    // A file whose only line holds the key yields nothing; the check relies on this to treat a
    // version file without a header line as a failure.
    EXPECT_EQ(update::VersionFileValue("Version=1.2.0.3\r\n", "Version"), "");
    // Changes are stored with "/n" as the line separator and only turned into CR LF here, each
    // "/n" becoming one break, including a trailing one.
    EXPECT_EQ(update::ChangesText("One/nTwo/n"), "One\r\nTwo\r\n");
}

namespace {

// A TestServices set whose HTTP client talks to a local HTTPS test server and whose update server
// setting points at it.
struct Online {
    TestServices t;
    TestHttpsServer server;
    // Members are built in declaration order, so server must stay above http: the client is given
    // the server's certificate as it is constructed.
    platform::QtHttpClient http{{server.certificate()}};
    Online() {
        t.services.http = &http;
        // Without this the check would go to the default update server rather than the local one.
        t.settings->WriteSetting("Update", "Server", server.baseUrl());
    }
};

} // namespace

TEST(UpdateCheck, OutcomesAndMessages) {
    const QString latest = "You are currently running the latest version.";
    const QString failed = "Unable to obtain update information from website.\r\n\r\n"
                           "Please check your internet connection and try again.";
    const struct {
        const char* what;
        int status;
        QString body;
        bool interactive;
        bool available;
        QString message; // empty = none
        bool dated;
    } cases[] = {
        {"newer", 200, "[Tolvane]\r\nVersion=" + Shifted(1) + "\r\nChanges=Faster/nSafer\r\n", true, true, "",
         true},
        {"equal", 200, "[Tolvane]\r\nVersion=" + update::LocalVersionText() + "\r\n", true, false, latest,
         true},
        {"older, quietly", 200, "[Tolvane]\r\nVersion=" + Shifted(-1) + "\r\n", false, false, "", true},
        {"key on the first line", 200, "Version=" + Shifted(1) + "\r\n", true, false, failed, false},
        {"server error", 500, "[Tolvane]\r\nVersion=" + Shifted(1) + "\r\n", true, false, failed, false},
        {"failed quietly", 404, "", false, false, "", false},
    };
    // A fresh server and services for each case, so request counts, shown messages and settings
    // never carry over between cases.
    for (const auto& c : cases) {
        Online o;
        o.server.Answer({c.status, "text/plain", c.body.toUtf8()});
        // A reply is queued only when a box is expected; the count check below then catches any
        // unexpected box.
        if (!c.message.isEmpty()) o.t.messages.Answer(MsgAnswer::Ok);
        // last is passed by reference and, like the LastUpdateCheck setting, is moved to today
        // only when a version file was read; a failed check leaves both alone.
        QDate last(2000, 1, 1);
        const QDate today(2026, 12, 13);
        const update::UpdateCheckResult result =
            update::CheckForUpdate(o.t.services, c.interactive, last, today);
        EXPECT_EQ(result.available, c.available) << c.what;
        if (c.available) {
            EXPECT_EQ(result.changes, "Faster\r\nSafer") << c.what;
        }
        // Exactly one request is made whatever the outcome, so a failed check is never retried
        // within the same call.
        ASSERT_EQ(o.server.requests().size(), 1u) << c.what;
        EXPECT_EQ(o.server.requests()[0].target, "/TolvaneVersion.ini");
        EXPECT_EQ(o.t.messages.shown().size(), c.message.isEmpty() ? 0u : 1u) << c.what;
        if (!c.message.isEmpty()) {
            const auto& m = o.t.messages.shown()[0];
            EXPECT_EQ(m.text, c.message) << c.what;
            EXPECT_EQ(m.title, c.message == latest ? "Tolvane Update Check" : "Tolvane Update Check Failed");
            EXPECT_EQ(m.icon, c.message == latest ? platform::MsgIcon::None : platform::MsgIcon::Error);
        }
        EXPECT_EQ(last, c.dated ? today : QDate(2000, 1, 1)) << c.what;
        // The stored date uses month/day/year order, so 13 December 2026 becomes "12/13/2026".
        EXPECT_EQ(o.t.settings->ReadSetting("Update", "LastUpdateCheck", "none"),
                  c.dated ? "12/13/2026" : "none")
            << c.what;
    }
}

TEST(UpdateCheck, OnlyHttps) {
    const struct {
        const char* server;
        bool sent;
    } cases[] = {
        {"https://updates.example.com", true},
        {"http://updates.example.com", false},
        {"ftp://updates.example.com", false},
        {"updates.example.com", false},
    };
    for (const auto& c : cases) {
        TestServices t;
        // RecordingHttpClient only records what would be sent, so no server is needed and every
        // case reports no update.
        RecordingHttpClient http;
        t.services.http = &http;
        t.settings->WriteSetting("Update", "Server", c.server);
        QDate last(2000, 1, 1);
        EXPECT_FALSE(update::CheckForUpdate(t.services, false, last).available) << c.server;
        ASSERT_EQ(http.sent.size(), c.sent ? 1u : 0u) << c.server;
        if (c.sent) {
            // The version file name is appended to the server URL with a single slash.
            EXPECT_EQ(http.sent[0].url, QUrl("https://updates.example.com/TolvaneVersion.ini"));
        }
    }
}

namespace {

// The announced update, as dpkg-deb builds it.
QByteArray Package(const QString& version = Shifted(1)) { return DebPackage(version, 150000); }

// Opens frmUpdate on an offer one version newer than the running one, with a fresh signing key
// whose public half goes into the update source and a download folder inside the test directory.
struct UpdateScreen : Online {
    Key key = NewKey();
    std::unique_ptr<frmUpdate> screen;
    explicit UpdateScreen(const QString& changes = "Faster/nSafer") {
        const update::UpdateSource source{server.baseUrl(), PublicKey(key), t.dir() + "/updates"};
        // The offer's changes go through ChangesText, as CheckForUpdate's result does, so the
        // window gets CR LF text.
        const update::UpdateCheckResult offer{true, update::ChangesText(changes), Shifted(1)};
        screen = std::make_unique<frmUpdate>(offer, source, t.services);
    }
    // Shows the window and waits until it has closed or hidden itself.
    bool Run() {
        screen->show();
        // Returns false if the window is still visible after 10 seconds.
        return QTest::qWaitFor([this] { return !screen->isVisible(); }, 10000);
    }
    // at() throws when fewer than i + 1 messages were shown, rather than reading past the end.
    QString Message(size_t i) const { return t.messages.shown().at(i).text; }
    // Answers Yes to the download and returns the text of the failure it ends
    // with, having checked that it was reported as one and nothing was kept.
    QString DownloadFailure() {
        // Both answers are queued before Run because the question and the failure box appear while
        // Run is waiting.
        t.messages.Answer(MsgAnswer::Yes);
        t.messages.Answer(MsgAnswer::Ok);
        EXPECT_TRUE(Run());
        // With a different count the checks below would read the wrong box, so the test fails and
        // returns an empty string.
        if (t.messages.shown().size() != 2u) {
            ADD_FAILURE() << t.messages.shown().size() << " messages instead of the question and the failure";
            return {};
        }
        const auto& m = t.messages.shown()[1];
        EXPECT_EQ(m.title, "Download Failed");
        EXPECT_EQ(m.icon, platform::MsgIcon::Error);
        // An empty SavedPackage and no opened URL together show that no file was kept or handed on
        // for installing.
        EXPECT_TRUE(screen->SavedPackage().isEmpty());
        EXPECT_TRUE(t.shell.urls.empty());
        return m.text;
    }
};

} // namespace

TEST(frmUpdate, SignedPackageIsSavedAndOffered) {
    UpdateScreen u;
    const QByteArray package = Package();
    // The server answers in queue order: the package first, then its detached signature.
    u.server.Answer({200, "application/vnd.debian.binary-package", package});
    u.server.Answer({200, "application/octet-stream", Sign(u.key, package)});
    u.t.messages.Answer(MsgAnswer::Yes);
    u.t.messages.Answer(MsgAnswer::Ok);
    EXPECT_EQ(u.screen->windowTitle(), "Tolvane Update");
    ASSERT_TRUE(u.Run());
    ASSERT_EQ(u.t.messages.shown().size(), 2u);
    const auto& question = u.t.messages.shown()[0];
    EXPECT_EQ(question.text, "An update is available for download.\r\n\r\nFaster\r\nSafer\r\n\r\n"
                             "Would you like to download and install it now?");
    EXPECT_EQ(question.title, "Tolvane - Update Available");
    EXPECT_EQ(question.icon, platform::MsgIcon::Information);
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    const auto& done = u.t.messages.shown()[1];
    // The transfer rate in the brackets depends on timing, so only the parts around it are
    // compared.
    EXPECT_TRUE(done.text.startsWith("Downloaded 150,000 bytes (")) << done.text.toStdString();
    EXPECT_TRUE(done.text.endsWith(" kbps)\r\n\r\nPress OK to install the update..."))
        << done.text.toStdString();
    EXPECT_EQ(done.title, "Download Completed");
    EXPECT_EQ(done.buttons, platform::MsgButtons::OkCancel);
    ASSERT_EQ(u.server.requests().size(), 2u);
    // The package is requested first, and its signature only after it has arrived, at the package
    // path plus ".sig".
    EXPECT_EQ(u.server.requests()[0].target, "/tolvane_update.deb");
    EXPECT_EQ(u.server.requests()[1].target, "/tolvane_update.deb.sig");
    EXPECT_EQ(ReadBytes(u.screen->SavedPackage()), package);
    ASSERT_EQ(u.t.shell.urls.size(), 1u);
    // Installing means opening the saved file's local URL through the shell; no other URL is
    // opened.
    EXPECT_EQ(QUrl(u.t.shell.urls[0]).toLocalFile(), u.screen->SavedPackage());
}

// Each case serves a package that must be refused: the signature is checked first, then the
// version inside the package against the running one and the one announced.
TEST(frmUpdate, UnverifiedPackagesAreRefused) {
    const QString running = update::LocalVersionText();
    const struct {
        const char* what;
        bool signatureServed;
        bool otherKey;
        bool tampered;
        QString reason;
        QByteArray package; // signed with the right key unless said otherwise
    } cases[] = {
        {"no signature", false, false, false, "The update has no signature, so it cannot be checked.", Package()},
        {"other key", true, true, false,
         "The update's signature does not match, so it may not come from Tolvane.", Package()},
        {"changed package", true, false, true,
         "The update's signature does not match, so it may not come from Tolvane.", Package()},
        // A validly signed package must still be the update announced.
        {"older package", true, false, false,
         "The update is version " + Shifted(-1) + ", which is not newer than this version (" + running + ").",
         Package(Shifted(-1))},
        {"the running version", true, false, false,
         "The update is version " + running + ", which is not newer than this version (" + running + ").",
         Package(running)},
        {"not the announced version", true, false, false,
         "The update is version " + Shifted(2) + ", but version " + Shifted(1) + " was announced.",
         Package(Shifted(2))},
        {"no package at all", true, false, false,
         "The update's version cannot be read, so it cannot be checked.", QByteArray(150000, 'x')},
    };
    for (const auto& c : cases) {
        // Guards against Package() returning nothing, which would make every case below
        // meaningless.
        ASSERT_FALSE(c.package.isEmpty()) << c.what;
        UpdateScreen u;
        const QByteArray& package = c.package;
        QByteArray served = package;
        // The signature below is made over the original bytes, so flipping one bit of byte 100 in
        // what is served makes it no longer match.
        if (c.tampered) served[100] = char(served[100] ^ 1);
        u.server.Answer({200, "application/octet-stream", served});
        const Key other = NewKey();
        // A 404 for the .sig file takes the no-signature path; a signature from another key must
        // fail like tampering does.
        if (c.signatureServed)
            u.server.Answer({200, "application/octet-stream", Sign(c.otherKey ? other : u.key, package)});
        else
            u.server.Answer({404, "text/plain", "missing"});
        u.t.messages.Answer(MsgAnswer::Yes);
        u.t.messages.Answer(MsgAnswer::Ok);
        ASSERT_TRUE(u.Run()) << c.what;
        ASSERT_EQ(u.t.messages.shown().size(), 2u) << c.what;
        const auto& m = u.t.messages.shown()[1];
        // Every refusal shares the same closing sentence after a blank line; only the reason
        // before it differs.
        EXPECT_EQ(m.text, c.reason + "\r\n\r\nThe download was deleted and will not be installed.") << c.what;
        EXPECT_EQ(m.title, "Update Not Verified");
        EXPECT_EQ(m.icon, platform::MsgIcon::Error);
        EXPECT_TRUE(u.screen->SavedPackage().isEmpty()) << c.what;
        // The rejected download is removed from the updates folder as well as left out of
        // SavedPackage.
        EXPECT_FALSE(QFile::exists(u.t.dir() + "/updates/Tolvane Update.deb")) << c.what;
        EXPECT_TRUE(u.t.shell.urls.empty()) << c.what;
    }
}

TEST(frmUpdate, APackageThatCannotBeSavedIsReportedNotOffered) {
    UpdateScreen u;
    // A file where the folder for updates should be.
    QFile blocker(u.t.dir() + "/updates");
    // An empty regular file where the download folder should be, so the folder cannot be created
    // and the verified package cannot be written.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray package = Package();
    u.server.Answer({200, "application/octet-stream", package});
    u.server.Answer({200, "application/octet-stream", Sign(u.key, package)});
    // The failure quotes the full path that could not be written.
    EXPECT_EQ(u.DownloadFailure(),
              "The update could not be saved as:\r\n\r\n" + u.t.dir() + "/updates/Tolvane Update.deb");
}

TEST(frmUpdate, NoDownloadsNothing) {
    // With no changes the question has no changes block at all, not an empty one.
    UpdateScreen u("");
    u.t.messages.Answer(MsgAnswer::No);
    ASSERT_TRUE(u.Run());
    EXPECT_EQ(u.t.messages.shown().at(0).text,
              "An update is available for download.\r\n\r\nWould you like to download and install it now?");
    // Answering No sends no request, not even for the package.
    EXPECT_TRUE(u.server.requests().empty());
}

TEST(frmUpdate, SlowDownloadShowsProgressAndCancels) {
    UpdateScreen u;
    ScriptedReply slow{200, "application/octet-stream", QByteArray(200000, 'x')};
    // Only 50,000 of the 200,000 announced bytes are sent, and hold keeps the connection open, so
    // the progress label stays at 25%.
    slow.sendOnly = 50000;
    slow.hold = true;
    u.server.Answer(slow);
    u.t.messages.Answer(MsgAnswer::Yes);
    u.screen->show();
    auto* label = u.screen->findChild<QLabel*>("lblProgress");
    ASSERT_TRUE(QTest::qWaitFor(
        [label] { return label->text() == "Download Progress: 25% of 200,000 bytes"; }, 10000))
        << label->text().toStdString();
    // Cancel hides the window at once, without waiting for the transfer to end.
    QTest::mouseClick(u.screen->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(u.screen->isVisible());
    // Gives any late network or timer events time to arrive, so a message they might show would be
    // counted below.
    QTest::qWait(50);
    EXPECT_EQ(u.t.messages.shown().size(), 1u) << "Cancel says nothing more";
    EXPECT_TRUE(u.screen->SavedPackage().isEmpty());
}

TEST(frmUpdate, DroppedConnectionFails) {
    UpdateScreen u;
    ScriptedReply dropped{200, "application/octet-stream", QByteArray(200000, 'x')};
    // Without hold the server closes the connection after 1000 of the 200,000 announced bytes.
    dropped.sendOnly = 1000;
    u.server.Answer(dropped);
    const QString failure = u.DownloadFailure();
    // Only the start of the text is fixed; what follows the prefix depends on the network layer.
    EXPECT_TRUE(failure.startsWith("Error: 2 -- ")) << failure.toStdString();
}

TEST(frmUpdate, APackageLargerThanAnUpdateCanBeIsRefusedAtOnce) {
    UpdateScreen u;
    ScriptedReply huge{200, "application/octet-stream", QByteArray(1000, 'x')};
    // The announced size is one byte over kMaxPackageBytes while only 1000 bytes are sent and the
    // connection is held, so the download is refused because of the announced size, not by reading
    // it to the end.
    huge.announce = update::kMaxPackageBytes + 1;
    huge.hold = true;
    huge.sendOnly = 1000;
    u.server.Answer(huge);
    EXPECT_EQ(u.DownloadFailure(), "Error: 299 -- The download is larger than an update can be.");
    // The refusal comes before the signature would be fetched, so only the package was requested.
    EXPECT_EQ(u.server.requests().size(), 1u);
}

// The question shows at most 20 lines of changes and at most 1500 characters of a line, with "..."
// on its own line when anything is cut; exactly 20 lines are shown whole.
TEST(frmUpdate, LongChangesAreShownInPart) {
    QString manyLines, oneLine(900000, 'x');
    // Builds lines "Change 1", "Change 2" and so on until the text reaches 900,000 characters.
    for (int i = 1; manyLines.size() < 900000; ++i) manyLines += "Change " + QString::number(i) + "/n";
    QStringList first;
    for (int i = 1; i <= 20; ++i) first << "Change " + QString::number(i);
    const struct {
        const char* what;
        QString changes; // as in the version file
        QString shown;
    } cases[] = {
        {"many lines", manyLines, first.join("\r\n") + "\r\n..."},
        {"one long line", oneLine, QString(1500, 'x') + "\r\n..."},
        {"twenty lines", first.join("/n") + "/n", first.join("\r\n") + "\r\n"},
    };
    for (const auto& c : cases) {
        Online o;
        // The version file starts with an empty line because a key on the first line is never
        // read.
        o.server.Answer({200, "text/plain", ("\r\nVersion=" + Shifted(1) + "\r\nChanges=" + c.changes + "\r\n").toUtf8()});
        QDate last;
        const update::UpdateCheckResult offer = update::CheckForUpdate(o.t.services, true, last);
        ASSERT_TRUE(offer.available) << c.what;
        EXPECT_EQ(offer.version, Shifted(1));
        // DefaultUpdateSource is enough here because the No answer below ends things before any
        // download.
        frmUpdate screen(offer, update::DefaultUpdateSource(o.t.services), o.t.services);
        o.t.messages.Answer(MsgAnswer::No);
        // Ask shows only the question, without opening the window, so the text can be checked on
        // its own.
        screen.Ask();
        ASSERT_EQ(o.t.messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(o.t.messages.shown()[0].text, "An update is available for download.\r\n\r\n" + c.shown +
                                                    "\r\n\r\nWould you like to download and install it now?")
            << c.what;
    }
}

TEST(frmUpdate, ProgressTexts) {
    EXPECT_EQ(DownloadProgressText(0, 1234567), "Download Progress: 0% of 1,234,567 bytes");
    EXPECT_EQ(DownloadProgressText(1234567, 1234567), "Download Progress: 100% of 1,234,567 bytes");
    // A total of -1 means the size is unknown, so no percentage is given; byte counts always get
    // comma separators.
    EXPECT_EQ(DownloadProgressText(5000, -1), "Download Progress: 5,000 bytes");
}

TEST(SignatureCheck, RejectsMalformedInput) {
    const Key key = NewKey();
    const QByteArray data = "package";
    EXPECT_TRUE(platform::VerifyEd25519(data, Sign(key, data), PublicKey(key)));
    // An Ed25519 signature is 64 bytes and a public key 32, so one byte short of either is
    // refused, as is a signature of 64 zero bytes.
    EXPECT_FALSE(platform::VerifyEd25519(data, Sign(key, data).left(63), PublicKey(key)));
    EXPECT_FALSE(platform::VerifyEd25519(data, Sign(key, data), PublicKey(key).left(31)));
    EXPECT_FALSE(platform::VerifyEd25519(data, QByteArray(64, '\0'), PublicKey(key)));
}

TEST(UpdateCheck, AtStartUpAndFromTheMenu) {
    Online o;
    // Never checked: due at start-up, quietly; the newer version is offered.
    o.server.Answer({200, "text/plain", ("\r\nVersion=" + Shifted(1) + "\r\nChanges=New\r\n").toUtf8()});
    o.t.messages.Answer(MsgAnswer::No);
    // With no stored LastUpdateCheck the check is due at start-up and runs without failure
    // messages; No to the offer still lets start-up finish.
    StartedProgram program = RunStartup(o.t.services, {"tolvane"});
    ASSERT_NE(program.mainWindow, nullptr);
    EXPECT_EQ(o.t.messages.shown().at(0).title, "Tolvane - Update Available");
    // The start-up check dates itself with the real current date, not a fixed test date.
    EXPECT_EQ(program.settings->LastUpdateCheck, QDate::currentDate());

    // "Never" stops only the automatic check.
    program.mainWindow->findChild<QAction*>("mnuAutoUpdate3")->trigger();
    // The menu item numbered 3 stores AutoUpdateSetting 3, which IsUpdateCheckDue never treats as
    // due.
    EXPECT_EQ(program.settings->AutoUpdateSetting, 3);
    o.server.Answer({200, "text/plain", ("\r\nVersion=" + update::LocalVersionText() + "\r\n").toUtf8()});
    o.t.messages.Answer(MsgAnswer::Ok);
    // Check Now runs interactively whatever the setting, so it contacts the server and reports
    // that the running version is the latest.
    program.mainWindow->findChild<QAction*>("mnuCheckNow")->trigger();
    EXPECT_EQ(o.t.messages.shown().back().text, "You are currently running the latest version.");
    // One request from start-up and one from the menu.
    EXPECT_EQ(o.server.requests().size(), 2u);
}
