/*
 * Builds the update material the tests need: Ed25519 keys and signatures from OpenSSL, version
 * strings offset from the running version, and Debian packages made by running dpkg-deb on a
 * temporary tree. DebPackage writes a minimal control file, builds the .deb and reads it back.
 * When a size is asked for, it appends an extra ar member whose header and filler bring the total
 * to exactly that size. Every failure on the package path returns an empty array.
 */
#include "UpdatePackages.h"

#include "app/Version.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The key is owned by a unique_ptr that frees it with EVP_PKEY_free; if generation fails, the
// pointer is null.
Key NewKey() { return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free); }

QByteArray PublicKey(const Key& key) {
    // Ed25519 public keys are always 32 bytes; size is in-out, but the buffer is returned at 32
    // bytes regardless.
    QByteArray raw(32, '\0');
    size_t size = 32;
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
    return raw;
}

QByteArray Sign(const Key& key, const QByteArray& data) {
    // Ed25519 signatures are 64 bytes; Ed25519 signs the whole message in one EVP_DigestSign call,
    // which is why no digest is passed to the init.
    QByteArray signature(64, '\0');
    size_t size = 64;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(context);
    return signature;
}

QString Shifted(int major) {
    return QString("%1.%2.0.%3").arg(version::kMajor + major).arg(version::kMinor).arg(version::kBuild);
}

QByteArray DebPackage(const QString& version, qsizetype size) {
    // The temporary tree is deleted when dir goes out of scope, so the package bytes must be read
    // before returning.
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    QDir().mkpath(root + "/DEBIAN");
    QFile control(root + "/DEBIAN/control");
    if (!control.open(QIODevice::WriteOnly)) return {};
    control.write("Package: tolvane\nVersion: " + version.toUtf8() +
                  "\nArchitecture: amd64\nMaintainer: Tolvane <support@tolvane.example>\n"
                  "Description: Addressed envelopes (test package)\n");
    control.close();
    const QString deb = dir.filePath("tolvane.deb");
    QProcess build;
    build.start("dpkg-deb", {"--root-owner-group", "-Zgzip", "--build", root, deb});
    if (!build.waitForFinished(30000) || build.exitStatus() != QProcess::NormalExit || build.exitCode() != 0)
        return {};
    QFile file(deb);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    if (size <= 0) return bytes;
    // An ar member: 60 bytes of header, then its bytes.
    const qsizetype padding = size - bytes.size() - 60;
    // ar pads odd-length members with an extra byte, which would break the exact total, so odd or
    // negative padding is refused.
    if (padding < 0 || padding % 2 != 0) return {};
    bytes += QByteArray("_padding").leftJustified(16) + QByteArray("0").leftJustified(12) +
             QByteArray("0").leftJustified(6) + QByteArray("0").leftJustified(6) +
             QByteArray("100644").leftJustified(8) + QByteArray::number(padding).leftJustified(10) + "`\n";
    bytes += QByteArray(padding, '\x5a');
    return bytes;
}
