#pragma once
// The USPS verification settings: which service, where it is, and the
// credentials that may sit in the settings file. The Addresses 3.0 consumer
// secret is kept in the secret store (or for this run only), never here.
#include "platform/SecretStore.h"

#include <QString>

#include <memory>

namespace platform {
class HttpClient;
class SettingsStore;
} // namespace platform

class UspsService;
struct UspsToken;

enum class UspsServiceKind { Addresses3 = 0, WebTools = 1 };

struct UspsSettings {
    int Service = int(UspsServiceKind::Addresses3);
    QString AddressesURL = QStringLiteral("https://apis.usps.com");
    QString ConsumerKey;
    QString WebToolsURL = QStringLiteral("https://secure.shippingapis.com");
    QString WebToolsUserID;

    UspsServiceKind Kind() const { return UspsServiceKind(Service); }
    bool operator==(const UspsSettings&) const = default;
};

namespace settings {
UspsSettings LoadUspsSettings(const platform::SettingsStore& store);
void SaveUspsSettings(platform::SettingsStore& store, const UspsSettings& settings);
} // namespace settings

// The consumer secret: from the secret store, or kept in memory for this run
// when the desktop has no secret store and the user chose so.
class UspsSecret {
public:
    static inline const QString kStoreKey = QStringLiteral("USPS Addresses 3.0 consumer secret");

    explicit UspsSecret(platform::SecretStore* store) : m_store(store) {}
    platform::SecretRead Read() const;
    // Into the secret store; Unavailable leaves it unsaved.
    platform::SecretStatus Save(const QString& value);
    void KeepForThisRun(const QString& value) { m_session = value; }

private:
    platform::SecretStore* m_store;
    QString m_session;
};

// What the user must still enter before a request can go out; empty when
// nothing. `secret` is how reading the consumer secret went.
QString MissingUspsSetup(const UspsSettings& settings, const platform::SecretRead& secret);

// The chosen service; null when MissingUspsSetup has something to say.
std::unique_ptr<UspsService> MakeUspsService(const UspsSettings& settings, const platform::SecretRead& secret,
                                             platform::HttpClient& http, int timeoutMs, UspsToken& token);

inline const QString kUspsSetupTitle = QStringLiteral("USPS Verification Not Set Up");
