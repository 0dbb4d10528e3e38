#pragma once
// The download of an update: the package and its detached signature fetched
// over the program's HTTP client, with progress as the bytes arrive. A
// package is kept only when its signature matches the public key built into
// the program and the package itself is the announced version and newer than
// the running one; anything else is deleted. The outcome is reported as a
// value; the update screen shows it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {
class HttpTransfer;
struct HttpReply;
struct Services;
} // namespace platform

namespace update {

// No update package is larger than this, announced or not.
inline constexpr qint64 kMaxPackageBytes = 512LL * 1024 * 1024;
// The name a verified package is kept under.
inline constexpr const char* kSavedPackageName = "Tolvane Update.deb";

// Where an update comes from, what it must be signed with, where it is kept.
struct UpdateSource {
    QString server;       // base URL, HTTPS
    QByteArray publicKey; // raw Ed25519 key, 32 bytes
    QString saveFolder;
    qint64 maxBytes = kMaxPackageBytes;
};

// The program's own source: the configured server, the built-in key and the
// user's cache folder.
UpdateSource DefaultUpdateSource(const platform::Services& services);

// Why a download was not kept.
enum class UpdateProblem {
    None,         // kept
    Download,     // the package could not be fetched (errorNumber, errorText)
    TooLarge,     // larger than an update can be
    NoSignature,  // no signature could be fetched
    BadSignature, // the signature does not match the package and the key
    NoVersion,    // the package's own version cannot be read
    NotNewer,     // the package is not newer than the running program
    NotAnnounced, // the package is not the version the version file named
    NotSaved,     // the verified package could not be written to `path`
};

struct UpdateOutcome {
    UpdateProblem problem = UpdateProblem::None;
    int errorNumber = 0;
    QString errorText;
    QString packageVersion; // the version inside the package, once read
    QString path;           // the kept package, or where it could not be saved
    qint64 bytes = 0;       // of the package
    qint64 durationMs = 0;  // of the package's download
    bool Kept() const { return problem == UpdateProblem::None; }
    double KilobitsPerSecond() const;
};

class UpdateDownload : public QObject {
    Q_OBJECT
public:
    // `announcedVersion` is the version the version file named.
    UpdateDownload(const platform::Services& services, UpdateSource source, QString announcedVersion,
                   QObject* parent = nullptr);
    ~UpdateDownload() override;

    // Fetches the package, then its signature; a download under way is
    // dropped first.
    void Start();
    // Stops at once; reports nothing and keeps nothing.
    void Cancel();
    // The package as kept once verified; empty until then.
    QString SavedPackage() const { return m_saved; }

signals:
    void progress(qint64 received, qint64 total); // of the package; total -1 when not announced
    void finished(const update::UpdateOutcome& outcome);

private:
    void PackageArrived(const platform::HttpReply& reply);
    void SignatureArrived(const platform::HttpReply& reply);
    // Writes the verified package beside its final name, reads its version
    // from the file and renames it into place when it is the right one.
    UpdateOutcome Keep();
    void Finish(UpdateOutcome outcome);
    void DropTransfer();

    const platform::Services& m_services;
    const UpdateSource m_source;
    const QString m_announced;
    std::unique_ptr<platform::HttpTransfer> m_transfer;
    QElapsedTimer m_started;
    qint64 m_durationMs = 0;
    QByteArray m_package;
    QString m_saved;
};

} // namespace update
