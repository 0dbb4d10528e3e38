/*
 * Tests the update download against a local HTTPS server that answers requests with scripted
 * replies in order: the package first, then its signature. The Download fixture puts a Qt HTTP
 * client that trusts the server's certificate into the services. It builds an UpdateDownload with
 * a fresh key, a folder of its own and a byte cap, and keeps the finished outcome. The cases check
 * that a package is kept only when it matches its signature, holds a version, is newer than the
 * running one and equals the announced one, and that every other result leaves the folder empty. A
 * last test cuts an endless reply at the cap while the event loop keeps running.
 */
#include "app/UpdateCheck.h"
#include "app/UpdateDownload.h"
#include "platform/linux/QtHttpClient.h"
#include "support/TestFiles.h"
#include "support/TestHttpsServer.h"
#include "support/TestServices.h"
#include "support/UpdatePackages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

using update::UpdateProblem;

namespace {

// The download of the announced update (one version above the running one)
// from the local HTTPS server, into a folder of its own.
struct Download {
    TestServices t;
    TestHttpsServer server;
    // Members start in declaration order, so the server exists before the client reads its
    // certificate, and the key exists before the download uses it.
    platform::QtHttpClient http{{server.certificate()}};
    Key key = NewKey();
    std::unique_ptr<update::UpdateDownload> download;
    std::optional<update::UpdateOutcome> outcome;

    explicit Download(qint64 maxBytes = update::kMaxPackageBytes) {
        t.services.http = &http;
        const update::UpdateSource source{server.baseUrl(), PublicKey(key), Folder(), maxBytes};
        // The finished signal stores the outcome that Run waits for.
        download = std::make_unique<update::UpdateDownload>(t.services, source, Shifted(1));
        QObject::connect(download.get(), &update::UpdateDownload::finished,
                         [this](const update::UpdateOutcome& o) { outcome = o; });
    }
    QString Folder() const { return t.dir() + "/updates"; }
    // Hidden and system entries are listed too, so a leftover temporary dot-file would show up.
    QStringList Files() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    bool Run() {
        download->Start();
        // The event loop runs for up to 30 seconds. Run returns false if finished never arrives.
        return QTest::qWaitFor([this] { return outcome.has_value(); }, 30000);
    }
};

// Resident memory of this process in bytes.
qint64 ResidentBytes() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    // The second field of statm is the count of resident pages. For example, 2500 pages of 4096
    // bytes gives 10,240,000 bytes. A file that cannot be opened gives 0.
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

namespace update {
void PrintTo(UpdateProblem problem, std::ostream* out) {
    // The name is picked by the problem's integer value, so entry i names value i. This lets gtest
    // print names in failure messages.
    static const char* const names[] = {"None",     "Download", "TooLarge",     "NoSignature", "BadSignature",
                                        "NoVersion", "NotNewer", "NotAnnounced", "NotSaved"};
    *out << names[int(problem)];
}
} // namespace update

TEST(UpdateDownload, KeepsOnlyTheSignedAnnouncedNewerPackage) {
    const QByteArray announced = DebPackage(Shifted(1));
    ASSERT_FALSE(announced.isEmpty());
    QByteArray changed = announced;
    // Flipping the lowest bit of the last byte changes the package, while the signature still
    // covers the original bytes.
    changed[changed.size() - 1] = char(changed[changed.size() - 1] ^ 1);
    const Key other = NewKey();
    enum Signer { Right, Wrong, Unsigned };
    ScriptedReply cut{200, "application/octet-stream", announced};
    // Only the first 100 bytes are sent before the connection is dropped, which must count as a
    // download problem.
    cut.sendOnly = 100;
    const struct {
        const char* what;
        ScriptedReply package;
        Signer signer;
        QByteArray signedBytes; // what the signature covers; empty = the package served
        UpdateProblem problem;
        QString packageVersion;
    } cases[] = {
        {"the announced update", {200, "", announced}, Right, {}, UpdateProblem::None, Shifted(1)},
        {"no signature", {200, "", announced}, Unsigned, {}, UpdateProblem::NoSignature, ""},
        {"signed with another key", {200, "", announced}, Wrong, {}, UpdateProblem::BadSignature, ""},
        {"changed after signing", {200, "", changed}, Right, announced, UpdateProblem::BadSignature, ""},
        {"an older package", {200, "", DebPackage(Shifted(-1))}, Right, {}, UpdateProblem::NotNewer, Shifted(-1)},
        {"the running version", {200, "", DebPackage(update::LocalVersionText())}, Right, {},
         UpdateProblem::NotNewer, update::LocalVersionText()},
        {"a newer package than announced", {200, "", DebPackage(Shifted(2))}, Right, {},
         UpdateProblem::NotAnnounced, Shifted(2)},
        {"no package", {200, "", "signed, but no package"}, Right, {}, UpdateProblem::NoVersion, ""},
        {"a server error", {500, "text/plain", "broken"}, Right, {}, UpdateProblem::Download, ""},
        {"a cut connection", cut, Right, {}, UpdateProblem::Download, ""},
    };
    for (const auto& c : cases) {
        Download d;
        d.server.Answer(c.package);
        const QByteArray covered = c.signedBytes.isEmpty() ? c.package.body : c.signedBytes;
        // The second scripted answer serves the signature request, and a 404 there means no
        // signature exists.
        if (c.signer == Unsigned)
            d.server.Answer({404, "text/plain", "missing"});
        else
            d.server.Answer({200, "application/octet-stream", Sign(c.signer == Right ? d.key : other, covered)});
        ASSERT_TRUE(d.Run()) << c.what;
        EXPECT_EQ(d.outcome->problem, c.problem) << c.what;
        // The version is reported even when the package is refused as not newer or not announced.
        // It is empty when no version was read.
        EXPECT_EQ(d.outcome->packageVersion, c.packageVersion) << c.what;
        if (c.problem == UpdateProblem::None) {
            const QString kept = d.Folder() + "/Tolvane Update.deb";
            EXPECT_EQ(d.Files(), QStringList{"Tolvane Update.deb"}) << c.what;
            EXPECT_EQ(ReadBytes(kept), announced);
            EXPECT_EQ(d.outcome->path, kept);
            EXPECT_EQ(d.download->SavedPackage(), kept);
            // The byte count reported is the full package size.
            EXPECT_EQ(d.outcome->bytes, announced.size());
        } else {
            // Nothing unverified stays behind, not even a temporary file.
            EXPECT_EQ(d.Files(), QStringList{}) << c.what;
            EXPECT_TRUE(d.download->SavedPackage().isEmpty()) << c.what;
        }
    }
}

TEST(UpdateDownload, FailuresSayWhatTheServerOrConnectionSaid) {
    Download d;
    d.server.Answer({404, "text/plain", "missing"});
    ASSERT_TRUE(d.Run());
    EXPECT_EQ(d.outcome->problem, UpdateProblem::Download);
    // The error number is the HTTP status, and the text is what the scripted server sent with it.
    EXPECT_EQ(d.outcome->errorNumber, 404);
    EXPECT_EQ(d.outcome->errorText, "Scripted");
    EXPECT_EQ(d.server.requests().size(), 1u) << "no signature is asked for a failed download";
}

TEST(UpdateDownload, AnEndlessDownloadIsCutAtItsCapWhileTheProgramRuns) {
    // The cap is 16,777,216 bytes. The server repeats a 256 KiB block with no end, so only the cap
    // can stop the download.
    constexpr qint64 cap = 16 * 1024 * 1024;
    Download d(cap);
    ScriptedReply endless{200, "application/octet-stream", QByteArray(256 * 1024, 'x')};
    endless.endless = true;
    d.server.Answer(endless);

    // A timer that stands for the program's windows: it must keep firing.
    QElapsedTimer clock;
    qint64 lastTick = 0, longestGap = 0, peak = 0;
    int ticks = 0;
    const qint64 before = ResidentBytes();
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // The longest time between ticks is kept. A long gap would mean the download held up the
        // event loop.
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
        peak = std::max(peak, ResidentBytes());
    });
    clock.start();
    timer.start();
    ASSERT_TRUE(d.Run());
    timer.stop();
    // The time after the last tick counts too, so a stall at the very end is caught.
    longestGap = std::max(longestGap, clock.elapsed() - lastTick);

    EXPECT_EQ(d.outcome->problem, UpdateProblem::TooLarge);
    EXPECT_EQ(d.Files(), QStringList{});
    // The server was made to send past the cap, and the download stopped
    // taking bytes there.
    EXPECT_GT(d.server.streamed(), cap);
    // Up to another 16 MiB past the cap may have been sent before the download stopped taking
    // bytes.
    EXPECT_LT(d.server.streamed(), cap + 16 * 1024 * 1024);
#if !defined(__SANITIZE_ADDRESS__) // the sanitizer holds freed memory back in quarantine
    // Memory may grow by at most the cap plus 48 MiB, which is 64 MiB with this cap.
    EXPECT_LT(peak - before, cap + 48 * 1024 * 1024) << "grew by " << (peak - before) / 1024 / 1024 << " MB";
#endif
    // At least five ticks and no gap of a second or more show the event loop kept running during
    // the download.
    EXPECT_GE(ticks, 5);
    EXPECT_LT(longestGap, 1000) << "the event loop stood still for " << longestGap << " ms";
}
