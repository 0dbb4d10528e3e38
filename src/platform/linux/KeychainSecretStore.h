#pragma once
// The desktop's secret service (GNOME Keyring, KWallet) through QtKeychain,
// waited for in a local event loop. Nothing is ever stored in the clear:
// without a secret service every call reports Unavailable.
#include "platform/SecretStore.h"

namespace platform {

class KeychainSecretStore : public SecretStore {
public:
    // Secrets are filed under this service name.
    explicit KeychainSecretStore(QString service = QStringLiteral("Tolvane"))
        : m_service(std::move(service)) {}
    SecretRead Read(const QString& key) override;
    SecretStatus Write(const QString& key, const QString& value) override;
    SecretStatus Remove(const QString& key) override;

private:
    QString m_service;
};

} // namespace platform
