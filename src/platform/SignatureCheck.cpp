/*
 * Checks an Ed25519 signature with OpenSSL's one-shot digest-verify interface. The raw public key
 * becomes an EVP_PKEY, a verify context is set up with no digest because Ed25519 hashes the
 * message itself, and the whole message is verified in one call.
 */
#include "platform/SignatureCheck.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {

bool VerifyEd25519(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey) {
    // Any other size is rejected before OpenSSL sees it, and every later failure also returns
    // false.
    if (publicKey.size() != 32 || signature.size() != 64) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), 32),
        &EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            size_t(data.size())) == 1;
}

} // namespace platform
