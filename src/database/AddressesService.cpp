/*
 * Checks one address against the address service through the shared HttpClient. Verify first calls
 * EnsureToken, which reuses the caller-owned UspsToken while it belongs to this base URL and key
 * and has not expired; otherwise it posts a client-credentials request and stores what
 * ParseTokenReply finds. Verify then sends the address as a GET query built by AddressesUrl, with
 * the token in a Bearer header. ParseAddressesReply turns the JSON reply into corrected lines or
 * an error text. Error texts taken from the token and address replies pass through Scrubbed before
 * they are returned.
 */
#include "database/AddressesService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

using platform::HttpReply;

QString Base(QString url) {
    while (url.endsWith('/')) url.chop(1);
    return url;
}

// Refetched a minute early, so that a token never expires on its way.
constexpr int kTokenMarginSeconds = 60;

// Nothing for a body that is not valid JSON or whose top level is not an object, so callers treat
// an HTML error page and a JSON array alike.
std::optional<QJsonObject> JsonObject(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

// The service's error text: its message, else the first detail or title.
QString ErrorText(const QJsonValue& error) {
    if (error.isString()) return error.toString();
    const QJsonObject e = error.toObject();
    if (const QString m = e.value("message").toString(); !m.isEmpty()) return m;
    for (const QJsonValue& item : e.value("errors").toArray()) {
        const QJsonObject o = item.toObject();
        for (const char* field : {"detail", "title"})
            if (const QString t = o.value(field).toString(); !t.isEmpty()) return t;
    }
    // Last resort: the code may be a number or a string, so it is read through a variant;
    // {"code":401} gives "Error 401".
    const QString code = e.value("code").toVariant().toString();
    return code.isEmpty() ? kReplyUnreadable : "Error " + code;
}

} // namespace

platform::HttpRequest TokenRequest(const QString& baseUrl, const QString& key, const QString& secret) {
    platform::HttpRequest r;
    r.method = "POST";
    r.url = QUrl(Base(baseUrl) + "/oauth2/v3/token");
    r.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    r.body =
        QJsonDocument(
            QJsonObject{{"grant_type", "client_credentials"}, {"client_id", key}, {"client_secret", secret}})
            .toJson(QJsonDocument::Compact);
    return r;
}

std::optional<UspsToken> ParseTokenReply(const QByteArray& body, const QDateTime& now) {
    const auto o = JsonObject(body);
    if (!o) return std::nullopt;
    const QString token = o->value("access_token").toString();
    if (token.isEmpty()) return std::nullopt;
    // A missing or non-numeric expires_in reads as 0. With the margin taken off, 3600 gives now +
    // 3540 s, and anything up to 60 gives now itself, so the token counts as expired at the next
    // check.
    const qint64 lifetime = o->value("expires_in").toVariant().toLongLong();
    // The owner is left empty here; EnsureToken fills it in.
    return UspsToken{{}, token, now.addSecs(std::max<qint64>(0, lifetime - kTokenMarginSeconds))};
}

QUrl AddressesUrl(const QString& baseUrl, const UspsAddress& a) {
    QUrl url(Base(baseUrl) + "/addresses/v3/address");
    QStringList items;
    const auto add = [&items](const char* name, const QString& value) {
        if (!value.isEmpty())
            items << QLatin1String(name) + '=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    add("firm", a.firm);
    add("streetAddress", a.street);
    QString city = a.city;
    // Only one trailing comma is dropped: "Springfield," is sent as "Springfield".
    if (city.endsWith(',')) city.chop(1);
    add("city", city);
    add("state", a.state);
    // "00000" stands for a ZIP the user does not know; ZIP+4 goes apart.
    const QString digits = QString(a.zip).remove('-');
    // "12345-6789" becomes ZIPCode=12345 and ZIPPlus4=6789; "12345", or anything that is not nine
    // digits, is sent as typed; "00000" sends no ZIP at all.
    if (a.zip != "00000") {
        bool numeric = false;
        digits.toLongLong(&numeric);
        if (numeric && digits.size() == 9) {
            add("ZIPCode", digits.left(5));
            add("ZIPPlus4", digits.mid(5));
        } else {
            add("ZIPCode", a.zip);
        }
    }
    // The values are already percent-encoded by add, so StrictMode keeps the query as built; empty
    // fields were never added.
    url.setQuery(items.join('&'), QUrl::StrictMode);
    return url;
}

UspsAnswer ParseAddressesReply(const QByteArray& body) {
    const auto o = JsonObject(body);
    if (!o) return {{}, kReplyUnreadable};
    // An "error" member wins over any address that comes with it.
    if (o->contains("error")) return {{}, ErrorText(o->value("error"))};
    const QJsonObject a = o->value("address").toObject();
    const auto part = [&a](const char* name) { return a.value(name).toString(); };
    const QString a2 = part("streetAddress"), a1 = part("secondaryAddress"), city = part("city"),
                  state = part("state"), zip5 = part("ZIPCode"), zip4 = part("ZIPPlus4");
    // A reply that parsed but has none of the six parts is no answer either.
    if ((a2 + a1 + city + state + zip5 + zip4).isEmpty()) return {{}, kNoAddressData};
    const QString point = o->value("additionalInfo").toObject().value("deliveryPoint").toString();
    return {CorrectedLines(a2, a1, city, state, zip5, zip4), {}, point};
}

AddressesService::AddressesService(platform::HttpClient& http, int timeoutMs, QString baseUrl, QString key,
                                   QString secret, UspsToken& token, Clock now)
    : m_http(http), m_timeoutMs(timeoutMs), m_baseUrl(Base(std::move(baseUrl))), m_key(std::move(key)),
      m_secret(std::move(secret)), m_token(token), m_now(std::move(now)) {}

AddressesService::TokenState AddressesService::EnsureToken(UspsAnswer& failed) {
    const QString owner = m_baseUrl + '\n' + m_key;
    // The owner string ties the token to both the base URL and the key, so changing either forces
    // a new token even before expiry.
    if (m_token.owner == owner && !m_token.accessToken.isEmpty() && m_now() < m_token.expires)
        return TokenState::Kept;
    // Cleared before the request, so a failed fetch leaves no old token that could be taken as
    // kept next time.
    m_token = {};
    platform::HttpRequest request = TokenRequest(m_baseUrl, m_key, m_secret);
    request.timeoutMs = m_timeoutMs;
    const HttpReply reply = m_http.Send(request);
    if (reply.failure == HttpReply::Failure::TooLarge) {
        failed = {{}, kReplyTooLarge};
        return TokenState::Refused;
    }
    // No transport result, an empty body or a 5xx status means the token service could not be
    // asked; this differs from a refusal of the credentials.
    if (reply.failure != HttpReply::Failure::None || reply.body.isEmpty() || reply.status >= 500) {
        failed = NoReplyAnswer(reply, request.url, m_timeoutMs);
        return TokenState::NoReply;
    }
    if (reply.status == 200)
        if (auto token = ParseTokenReply(reply.body, m_now())) {
            token->owner = owner;
            m_token = *token;
            return TokenState::Fetched;
        }
    // Any other status, or a 200 without a token, is a refusal. The reason is error_description,
    // else a string error, appended after a blank line.
    QString why;
    if (const auto o = JsonObject(reply.body))
        why = o->value("error_description")
                  .toString(o->value("error").isString() ? o->value("error").toString() : QString());
    failed = {{}, kCredentialsRefused};
    if (!why.isEmpty()) failed.error += "\r\n\r\n" + why;
    return TokenState::Refused;
}

UspsAnswer AddressesService::Verify(const UspsAddress& address) {
    // A kept token that the service no longer takes is fetched again, once.
    for (;;) {
        UspsAnswer failed;
        const TokenState token = EnsureToken(failed);
        // NoReply and Refused both end the check with the answer that EnsureToken filled in.
        if (token == TokenState::NoReply || token == TokenState::Refused) return Scrubbed(failed);
        platform::HttpRequest request;
        request.url = AddressesUrl(m_baseUrl, address);
        request.headers = {{"Accept", "application/json"},
                           {"Authorization", "Bearer " + m_token.accessToken.toUtf8()}};
        request.timeoutMs = m_timeoutMs;
        const HttpReply reply = m_http.Send(request);
        if (reply.failure == HttpReply::Failure::TooLarge) return UspsAnswer{{}, kReplyTooLarge};
        if (reply.failure != HttpReply::Failure::None || reply.body.isEmpty())
            return NoReplyAnswer(reply, request.url, m_timeoutMs);
        // Only a kept token is retried. Clearing it makes the next pass return Fetched, so a
        // second 401 cannot loop.
        if (reply.status == 401 && token == TokenState::Kept) {
            m_token = {};
            continue;
        }
        // A token just fetched and refused: the account may not use the service.
        if ((reply.status == 401 || reply.status == 403) && !JsonObject(reply.body))
            return UspsAnswer{{}, kCredentialsRefused};
        // A server error page says the service is down for now, not that the address is wrong.
        if (reply.status >= 500 && !JsonObject(reply.body)) return NoReplyAnswer(reply, request.url, m_timeoutMs);
        // A JSON body at any status, 4xx included, is read for its error member or its address.
        return Scrubbed(ParseAddressesReply(reply.body));
    }
}

UspsAnswer AddressesService::Scrubbed(UspsAnswer answer) const {
    // Each occurrence of the secret in the error text, in any letter case, becomes eight
    // asterisks; an empty secret is skipped.
    if (!m_secret.isEmpty()) answer.error.replace(m_secret, QStringLiteral("********"), Qt::CaseInsensitive);
    return answer;
}
