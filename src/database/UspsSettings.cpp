/*
 * Loads and saves the USPS settings through a table of keys that point at UspsSettings members.
 * UspsSecret holds the consumer secret, either from the secret store or in memory for this run.
 * MissingUspsSetup checks the chosen service's settings in a fixed order and reports the first
 * gap. MakeUspsService calls MissingUspsSetup first, so a service is built only when that check
 * returns empty.
 */
#include "database/UspsSettings.h"

#include "app/SettingsValues.h"
#include "database/AddressesService.h"
#include "database/WebToolsService.h"
#include "platform/SettingsStore.h"

#include <variant>

namespace settings {
namespace {

using Member = std::variant<QString UspsSettings::*, int UspsSettings::*>;

// One settings entry: its name under the USPS section, a pointer to a text or number member, and
// the allowed range for numbers.
struct Key {
    const char* name;
    Member member;
    int min = 0, max = 0; // numbers only: a value outside keeps the default
};

using U = UspsSettings;
constexpr const char* kSection = "USPS";

// Every loaded and saved member needs a row here. Service accepts only 0..1, the two
// UspsServiceKind values.
const Key kKeys[] = {
    {"Service", &U::Service, 0, 1},         {"AddressesURL", &U::AddressesURL},
    {"ConsumerKey", &U::ConsumerKey},       {"WebToolsURL", &U::WebToolsURL},
    {"WebToolsUserID", &U::WebToolsUserID},
};

} // namespace

UspsSettings LoadUspsSettings(const platform::SettingsStore& store) {
    UspsSettings s;
    for (const Key& key : kKeys) {
        // A key absent from the store keeps the default from UspsSettings.
        if (!store.HasSetting(kSection, key.name)) continue;
        const QString text = store.ReadSetting(kSection, key.name).trimmed();
        if (auto* text_member = std::get_if<QString U::*>(&key.member)) {
            s.*(*text_member) = text;
        } else {
            // When no number can be read or it falls outside min..max, the default stays.
            const auto value = LeadingInteger(text);
            if (value && *value >= key.min && *value <= key.max)
                s.*std::get<int U::*>(key.member) = int(*value);
        }
    }
    return s;
}

void SaveUspsSettings(platform::SettingsStore& store, const UspsSettings& s) {
    // Every key is written, text trimmed, whether changed or not.
    for (const Key& key : kKeys) {
        if (auto* text_member = std::get_if<QString U::*>(&key.member))
            store.WriteSetting(kSection, key.name, (s.*(*text_member)).trimmed());
        else
            store.WriteSetting(kSection, key.name, IntToText(s.*std::get<int U::*>(key.member)));
    }
}

} // namespace settings

platform::SecretRead UspsSecret::Read() const {
    // A secret kept for this run comes before the store.
    if (!m_session.isEmpty()) return {platform::SecretStatus::Ok, m_session};
    // With no store the status is Unavailable, which MissingUspsSetup turns into the advice to
    // enter the secret for this session.
    if (!m_store) return {platform::SecretStatus::Unavailable, {}};
    return m_store->Read(kStoreKey);
}

platform::SecretStatus UspsSecret::Save(const QString& value) {
    if (!m_store) return platform::SecretStatus::Unavailable;
    const platform::SecretStatus status = m_store->Write(kStoreKey, value);
    // Once the store holds the secret, the in-memory copy is dropped so Read goes to the store.
    if (status == platform::SecretStatus::Ok) m_session.clear();
    return status;
}

namespace {

const QString kWhere = QStringLiteral("Options menu, USPS Verification Settings");

bool IsHttps(const QString& url) {
    const QUrl u(url.trimmed());
    return u.isValid() && u.scheme() == "https" && !u.host().isEmpty();
}

} // namespace

QString MissingUspsSetup(const UspsSettings& s, const platform::SecretRead& secret) {
    // Web Tools checks the user ID's presence, then its form, then the URL; the first failure is
    // reported.
    if (s.Kind() == UspsServiceKind::WebTools) {
        if (s.WebToolsUserID.trimmed().isEmpty())
            return "To verify addresses, enter the user ID of your USPS Web Tools account (" + kWhere + ").";
        if (!IsWebToolsUserId(s.WebToolsUserID.trimmed()))
            return "The USPS Web Tools user ID may hold only letters and digits (" + kWhere + ").";
        if (!IsHttps(s.WebToolsURL))
            return "The address of the USPS Web Tools service must begin with https:// (" + kWhere + ").";
        return {};
    }
    const QString enter = "To verify addresses, enter the consumer key and consumer secret of your USPS "
                          "developer account (" +
                          kWhere + ").";
    if (s.ConsumerKey.trimmed().isEmpty()) return enter;
    // Unavailable gets its own text because entering the secret again can still work for this run.
    if (secret.status == platform::SecretStatus::Unavailable)
        return "The consumer secret is kept in the desktop's secret store, which is not running. Enter the "
               "secret again to use it for this session (" +
               kWhere + ").";
    // Any other failed read, or an empty stored secret, asks for the key and secret again.
    if (secret.status != platform::SecretStatus::Ok || secret.value.isEmpty()) return enter;
    if (!IsHttps(s.AddressesURL))
        return "The address of the USPS Addresses service must begin with https:// (" + kWhere + ").";
    return {};
}

std::unique_ptr<UspsService> MakeUspsService(const UspsSettings& s, const platform::SecretRead& secret,
                                             platform::HttpClient& http, int timeoutMs, UspsToken& token) {
    // Returns null rather than a service that would send an incomplete request.
    if (!MissingUspsSetup(s, secret).isEmpty()) return nullptr;
    if (s.Kind() == UspsServiceKind::WebTools)
        return std::make_unique<WebToolsService>(http, timeoutMs, s.WebToolsURL.trimmed(),
                                                 s.WebToolsUserID.trimmed());
    return std::make_unique<AddressesService>(http, timeoutMs, s.AddressesURL.trimmed(),
                                              s.ConsumerKey.trimmed(), secret.value, token);
}
