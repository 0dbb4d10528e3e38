#include "platform/linux/QtHttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace platform {

QtHttpClient::QtHttpClient(QList<QSslCertificate> extraRoots)
    : m_network(std::make_unique<QNetworkAccessManager>()), m_extraRoots(std::move(extraRoots)) {}

QtHttpClient::~QtHttpClient() = default;

HttpReply QtHttpClient::Send(const HttpRequest& request) {
    QNetworkRequest r(request.url);
    for (const auto& [name, value] : request.headers) r.setRawHeader(name, value);
    // No cache and no cookies: each check stands alone.
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Credentials never follow a redirect to another host.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (!m_extraRoots.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() + m_extraRoots);
        r.setSslConfiguration(tls);
    }

    QNetworkReply* reply = request.method == "POST"
                               ? m_network->post(r, request.body)
                               : m_network->sendCustomRequest(r, request.method, request.body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false, tooLarge = false;
    QByteArray body;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        body += reply->read(kMaxReplyBytes + 1 - body.size());
        if (body.size() > kMaxReplyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(request.timeoutMs);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

    HttpReply result;
    if (!tooLarge && reply->isOpen()) body += reply->read(kMaxReplyBytes + 1 - body.size());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (tooLarge || body.size() > kMaxReplyBytes) {
        result.failure = HttpReply::Failure::TooLarge;
    } else if (timedOut) {
        result.failure = HttpReply::Failure::NoReply;
        result.errorText = "No reply within " + QString::number(request.timeoutMs / 1000.0) + " seconds.";
    } else if (!status.isValid()) {
        result.failure = HttpReply::Failure::NoReply;
        result.errorText = reply->errorString();
    } else {
        result.status = status.toInt();
        result.body = body;
    }
    reply->deleteLater();
    return result;
}

} // namespace platform
