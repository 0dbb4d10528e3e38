#pragma once
// HTTP through Qt Network, waited for in a local event loop so that the
// program's windows keep being painted. TLS errors are never ignored.
#include "platform/HttpClient.h"

#include <QList>
#include <QSslCertificate>

#include <memory>

class QNetworkAccessManager;

namespace platform {

class QtHttpClient : public HttpClient {
public:
    // Replies are read up to this size; larger ones are refused.
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;

    // `extraRoots` are trusted beside the system's authorities (tests trust
    // their own throw-away certificate so).
    explicit QtHttpClient(QList<QSslCertificate> extraRoots = {});
    ~QtHttpClient() override;
    HttpReply Send(const HttpRequest& request) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    QList<QSslCertificate> m_extraRoots;
};

} // namespace platform
