#include "platform/linux/DpkgPackageFiles.h"

#include <QProcess>

namespace platform {
namespace {

// A version is short; anything longer is no version.
constexpr qint64 kMaxFieldBytes = 256;

} // namespace

QString DpkgPackageFiles::PackageVersion(const QString& path) const {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    // Started with an argument list, never through a shell.
    process.start("dpkg-deb", {"--field", path, "Version"});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
    const QByteArray out = process.read(kMaxFieldBytes + 1);
    if (out.size() > kMaxFieldBytes) return {};
    return QString::fromUtf8(out).trimmed();
}

} // namespace platform
