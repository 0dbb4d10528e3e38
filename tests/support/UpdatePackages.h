#pragma once
// Update packages for tests: Ed25519 keys and signatures made with OpenSSL,
// and Debian packages of the program built by dpkg-deb.
#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

#include <memory>

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key NewKey();
QByteArray PublicKey(const Key& key); // raw, 32 bytes
QByteArray Sign(const Key& key, const QByteArray& data);

// The running version with its major number moved by `major`.
QString Shifted(int major);

// A Debian package of the program that declares `version`; `size` > 0 pads
// it to exactly that many bytes (even) with a member after the data, which
// package tools ignore. Empty when dpkg-deb failed.
QByteArray DebPackage(const QString& version, qsizetype size = 0);
