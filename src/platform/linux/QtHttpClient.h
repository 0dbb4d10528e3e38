#pragma once
// HTTP through Qt Network. TLS errors are never ignored. Send waits in a
// local event loop so that the program's windows keep being painted.
#include "platform/HttpClient.h"

#include <QList>
#include <QSslCertificate>

#include <memory>

class QNetworkAccessManager;

namespace platform {

class QtHttpClient : public HttpClient {
public:
    static constexpr qint64 kMaxReplyBytes = kDefaultMaxReplyBytes;

    // `extraRoots` are trusted beside the system's authorities (tests trust
    // their own throw-away certificate so).
    explicit QtHttpClient(QList<QSslCertificate> extraRoots = {});
    ~QtHttpClient() override;
    HttpReply Send(const HttpRequest& request) override;
    std::unique_ptr<HttpTransfer> Start(const HttpRequest& request) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
    QList<QSslCertificate> m_extraRoots;
};

} // namespace platform
