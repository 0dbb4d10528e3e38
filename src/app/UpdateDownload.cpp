/*
 * Runs an update download as a chain of HTTP transfers, held one at a time in m_transfer. Start
 * fetches the package. PackageArrived keeps its bytes in memory and fetches the detached
 * signature. SignatureArrived checks the signature and hands over to Keep, which writes a
 * temporary file, reads the package's own version from it and renames it into place. Every path
 * ends in Finish, which drops the bytes and emits finished once. Cancel and the destructor drop
 * the transfer without emitting anything.
 */
#include "app/UpdateDownload.h"

#include "app/UpdateCheck.h"
#include "app/UpdateKey.h"
#include "platform/HttpClient.h"
#include "platform/PackageFiles.h"
#include "platform/Services.h"
#include "platform/SignatureCheck.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace update {
namespace {

// A signature is 64 bytes; a reply far beyond that is no signature.
constexpr qint64 kMaxSignatureBytes = 1024;
// A download that receives nothing for this long has failed.
constexpr int kStallTimeoutMs = 60000;

} // namespace

// With no settings store the server stays empty. The key is decoded from the built-in base64 text
// on every call.
UpdateSource DefaultUpdateSource(const platform::Services& s) {
    UpdateSource source;
    if (s.settings) source.server = UpdateServer(*s.settings);
    source.publicKey = QByteArray::fromBase64(kUpdatePublicKey);
    source.saveFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return source;
}

// The duration is floored at 1 ms so a zero timing never divides by zero. For example, 1,000,000
// bytes in 2000 ms gives 1,000,000 × 8 / 1000 / 2 = 4000 kbit/s.
double UpdateOutcome::KilobitsPerSecond() const {
    const double seconds = double(std::max<qint64>(durationMs, 1)) / 1000.0;
    return double(bytes) * 8.0 / 1000.0 / seconds;
}

UpdateDownload::UpdateDownload(const platform::Services& services, UpdateSource source,
                               QString announcedVersion, QObject* parent)
    : QObject(parent), m_services(services), m_source(std::move(source)),
      m_announced(std::move(announcedVersion)) {}

UpdateDownload::~UpdateDownload() { DropTransfer(); }

void UpdateDownload::Start() {
    // Cancel comes first, so a second Start drops the earlier transfer and clears its bytes and
    // timing before the new fetch; nothing is reported for the dropped one.
    Cancel();
    if (!m_services.http) {
        UpdateOutcome outcome;
        outcome.problem = UpdateProblem::Download;
        outcome.errorText = "There is no connection to the update server.";
        Finish(outcome);
        return;
    }
    platform::HttpRequest request;
    request.url = QUrl(m_source.server + kUpdatePackage);
    // "no-cache" asks any cache on the way for a fresh copy, so a stale package or signature is
    // not served.
    request.headers = {{"Cache-Control", "no-cache"}};
    // A large package on a slow line takes long; only silence fails it.
    request.timeoutMs = 0;
    request.stallTimeoutMs = kStallTimeoutMs;
    // The cap is the smaller of the source's own limit and kMaxPackageBytes, so a source can lower
    // the limit but never raise it; PackageArrived reports a TooLarge failure on its own.
    request.maxBytes = std::min(m_source.maxBytes, kMaxPackageBytes);
    // The timer starts just before the package transfer, so durationMs covers the package alone
    // and not the signature fetch.
    m_started.start();
    m_transfer = m_services.http->Start(request);
    // Only the package transfer forwards progress; the signature transfer is never connected to
    // it.
    connect(m_transfer.get(), &platform::HttpTransfer::progress, this, &UpdateDownload::progress);
    connect(m_transfer.get(), &platform::HttpTransfer::finished, this, &UpdateDownload::PackageArrived);
}

void UpdateDownload::Cancel() {
    DropTransfer();
    m_package.clear();
    m_durationMs = 0;
}

void UpdateDownload::DropTransfer() {
    if (!m_transfer) return;
    // It may be reporting to us right now: deleted once that is over.
    platform::HttpTransfer* transfer = m_transfer.release();
    // Disconnecting first means nothing the transfer emits from now on reaches this object;
    // deleteLater leaves the actual deletion to the event loop.
    transfer->disconnect(this);
    transfer->Cancel();
    transfer->deleteLater();
}

void UpdateDownload::PackageArrived(const platform::HttpReply& reply) {
    // The finished transfer is dropped at once, so m_transfer is free for the signature request
    // below.
    DropTransfer();
    m_durationMs = m_started.elapsed();
    UpdateOutcome outcome;
    if (reply.failure == platform::HttpReply::Failure::TooLarge) {
        outcome.problem = UpdateProblem::TooLarge;
        outcome.errorNumber = reply.errorNumber;
        Finish(outcome);
        return;
    }
    if (reply.failure != platform::HttpReply::Failure::None || reply.status != 200) {
        outcome.problem = UpdateProblem::Download;
        // A request the server answered reports its HTTP status and reason, for example 404 with
        // the server's text; a failed transfer reports the client's own error number and text.
        const bool answered = reply.failure == platform::HttpReply::Failure::None;
        outcome.errorNumber = answered ? reply.status : reply.errorNumber;
        outcome.errorText = answered ? reply.reason : reply.errorText;
        Finish(outcome);
        return;
    }
    m_package = reply.body;
    platform::HttpRequest request;
    request.url = QUrl(m_source.server + kUpdatePackage + ".sig");
    request.headers = {{"Cache-Control", "no-cache"}};
    request.maxBytes = kMaxSignatureBytes;
    // Start already returned when there was no HTTP client, so the client is used here without a
    // check.
    m_transfer = m_services.http->Start(request);
    connect(m_transfer.get(), &platform::HttpTransfer::finished, this, &UpdateDownload::SignatureArrived);
}

void UpdateDownload::SignatureArrived(const platform::HttpReply& reply) {
    DropTransfer();
    UpdateOutcome outcome;
    // An empty or unfetched body counts as a missing signature, not a bad one; only a fetched,
    // non-empty body is checked against the package bytes and the key.
    if (reply.failure != platform::HttpReply::Failure::None || reply.status != 200 || reply.body.isEmpty())
        outcome.problem = UpdateProblem::NoSignature;
    else if (!platform::VerifyEd25519(m_package, reply.body, m_source.publicKey))
        outcome.problem = UpdateProblem::BadSignature;
    else
        outcome = Keep();
    // Bytes and duration are set on every outcome from here, signature failures included; on the
    // Keep path they replace Keep's zeros.
    outcome.bytes = m_package.size();
    outcome.durationMs = m_durationMs;
    Finish(outcome);
}

UpdateOutcome UpdateDownload::Keep() {
    UpdateOutcome outcome;
    const QString path = QDir(m_source.saveFolder).filePath(kSavedPackageName);
    // Removed on every way out but the rename.
    QTemporaryFile file(path + ".XXXXXX");
    // A short write counts as a failure: write must return exactly the package's size. The
    // reported path is the final name, not the temporary one.
    if (!QDir().mkpath(m_source.saveFolder) || !file.open() ||
        file.write(m_package) != m_package.size() || !file.flush()) {
        outcome.problem = UpdateProblem::NotSaved;
        outcome.path = path;
        return outcome;
    }
    // The signature vouches for these bytes only, not that they are the
    // update announced: an older signed package must not come back.
    outcome.packageVersion = m_services.packages ? m_services.packages->PackageVersion(file.fileName()) : "";
    if (outcome.packageVersion.isEmpty())
        outcome.problem = UpdateProblem::NoVersion;
    else if (CompareVersions(outcome.packageVersion, LocalVersionText()) <= 0)
        outcome.problem = UpdateProblem::NotNewer;
    else if (CompareVersions(outcome.packageVersion, m_announced) != 0)
        outcome.problem = UpdateProblem::NotAnnounced;
    if (outcome.problem != UpdateProblem::None) return outcome;

    // Readable like any downloaded file, for the package installer.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The previously kept package is removed first, because QFile::rename does not overwrite an
    // existing file.
    QFile::remove(path);
    if (!file.rename(path)) {
        outcome.problem = UpdateProblem::NotSaved;
        outcome.path = path;
        return outcome;
    }
    // After the rename the file lives under its final name; turning auto-remove off keeps
    // QTemporaryFile from deleting it. m_saved is set only on this path.
    file.setAutoRemove(false);
    outcome.path = path;
    m_saved = path;
    return outcome;
}

void UpdateDownload::Finish(UpdateOutcome outcome) {
    // The bytes are released on every outcome before the signal, so a slot that calls Start again
    // begins from an empty package.
    m_package.clear();
    emit finished(outcome);
}

} // namespace update
