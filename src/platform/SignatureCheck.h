#pragma once
// Ed25519 signatures through OpenSSL: a downloaded update is used only when
// its detached signature matches the public key built into the program.
#include <QByteArray>

namespace platform {

// `publicKey` is the 32-byte raw key, `signature` the 64-byte raw signature.
bool VerifyEd25519(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

} // namespace platform
