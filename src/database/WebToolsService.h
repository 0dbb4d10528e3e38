#pragma once
// The USPS Web Tools "Verify" request: the XML written into the query with
// each element text escaped, and the reply read as plain text.
#include "database/UspsService.h"
#include "platform/HttpClient.h"

#include <QUrl>

// An element text as the request carries it: letters and digits as they
// are, "&" and "<" as URL-encoded entities, everything else as %XX of its
// single-byte code.
QString EscapeElement(const QString& text);

// The request XML with the escaped texts, without spaces between elements.
QString WebToolsRequestXml(const QString& userId, const UspsAddress& address);
QUrl WebToolsUrl(const QString& baseUrl, const QString& userId, const UspsAddress& address);

// The text between the first opening and the first closing tag of an
// element; empty when either is missing or the closing tag comes first.
QString ElementContent(const QString& reply, const QString& element);
UspsAnswer ParseWebToolsReply(const QString& reply);

// A user ID is letters and digits; anything else would change the
// request's XML.
bool IsWebToolsUserId(const QString& userId);

class WebToolsService : public UspsService {
public:
    WebToolsService(platform::HttpClient& http, int timeoutMs, QString baseUrl, QString userId)
        : m_http(http), m_timeoutMs(timeoutMs), m_baseUrl(std::move(baseUrl)), m_userId(std::move(userId)) {}
    UspsAnswer Verify(const UspsAddress& address) override;

private:
    platform::HttpClient& m_http;
    int m_timeoutMs;
    QString m_baseUrl;
    QString m_userId;
};
