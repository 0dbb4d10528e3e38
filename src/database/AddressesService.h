#pragma once
// The USPS Addresses 3.0 request: an OAuth token (client-credentials grant)
// kept until it expires, and the address query answered in JSON.
#include "database/UspsService.h"
#include "platform/HttpClient.h"

#include <QDateTime>

#include <functional>

// The token of one consumer key at one service, kept between checks.
struct UspsToken {
    QString owner; // base URL and consumer key it belongs to
    QString accessToken;
    QDateTime expires; // UTC
};

platform::HttpRequest TokenRequest(const QString& baseUrl, const QString& key, const QString& secret);
// The token of a token reply, with its expiry counted from `now`; nothing
// when the reply holds none.
std::optional<UspsToken> ParseTokenReply(const QByteArray& body, const QDateTime& now);
QUrl AddressesUrl(const QString& baseUrl, const UspsAddress& address);
// The answer of an address reply: the corrected lines, the service's error
// message, or one of the check's own error texts.
UspsAnswer ParseAddressesReply(const QByteArray& body);

class AddressesService : public UspsService {
public:
    using Clock = std::function<QDateTime()>;
    AddressesService(platform::HttpClient& http, int timeoutMs, QString baseUrl, QString key, QString secret,
                     UspsToken& token, Clock now = &QDateTime::currentDateTimeUtc);
    UspsAnswer Verify(const UspsAddress& address) override;

private:
    enum class TokenState { Kept, Fetched, NoReply, Refused };
    // A token at hand, kept or fetched now; or no reply or refused, with the
    // answer to give in `failed`.
    TokenState EnsureToken(UspsAnswer& failed);
    // The secret never reaches a message, even when a service echoes it.
    UspsAnswer Scrubbed(UspsAnswer answer) const;

    platform::HttpClient& m_http;
    int m_timeoutMs;
    QString m_baseUrl;
    QString m_key;
    QString m_secret;
    UspsToken& m_token;
    Clock m_now;
};
