#include "platform/linux/QtHttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

namespace platform {
namespace {

// Qt Network holds at most this much of a reply that has not been read yet,
// and stops reading from the connection meanwhile: a server that sends
// faster than the program takes the bytes fills no memory.
constexpr qint64 kReadBufferBytes = 1024 * 1024;

// Errors of the connection itself, as opposed to those Qt makes of an HTTP
// status the server answered with (400 becomes a protocol error, 407 a proxy
// error).
bool ConnectionError(QNetworkReply::NetworkError error) {
    return (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError) ||
           error == QNetworkReply::ProtocolFailure;
}

class QtHttpTransfer final : public HttpTransfer {
public:
    QtHttpTransfer(QNetworkReply* reply, const HttpRequest& request)
        : m_reply(reply), m_maxBytes(request.maxBytes), m_timeoutMs(request.timeoutMs) {
        m_reply->setReadBufferSize(kReadBufferBytes);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &QtHttpTransfer::CheckAnnounced);
        connect(m_reply, &QNetworkReply::readyRead, this, &QtHttpTransfer::Read);
        connect(m_reply, &QNetworkReply::finished, this, &QtHttpTransfer::Finished);
        if (m_timeoutMs > 0) {
            m_deadline.setSingleShot(true);
            connect(&m_deadline, &QTimer::timeout, this, [this] {
                HttpReply reply;
                reply.failure = HttpReply::Failure::NoReply;
                reply.errorNumber = QNetworkReply::TimeoutError;
                reply.cause = HttpReply::Cause::Timeout;
                reply.errorText = "No reply within " + QString::number(m_timeoutMs / 1000.0) + " seconds.";
                Stop(reply);
            });
            m_deadline.start(m_timeoutMs);
        }
    }
    ~QtHttpTransfer() override { Release(); }

    void Cancel() override { Release(); }

private:
    qint64 Announced() const {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? length.toLongLong() : -1;
    }

    void CheckAnnounced() {
        if (m_reply && Announced() > m_maxBytes) StopTooLarge();
    }

    // Reads what has come, never more than one byte past the limit.
    bool Take() {
        m_body += m_reply->read(m_maxBytes + 1 - m_body.size());
        return m_body.size() <= m_maxBytes;
    }

    void Read() {
        if (!m_reply) return;
        if (!Take()) {
            StopTooLarge();
            return;
        }
        emit progress(m_body.size(), Announced());
    }

    void Finished() {
        if (!m_reply) return;
        if (m_reply->isOpen() && !Take()) {
            StopTooLarge();
            return;
        }
        HttpReply result;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = m_reply->error();
        if (status.isValid()) {
            result.status = status.toInt();
            result.reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        }
        const qint64 announced = Announced();
        const bool cut = ConnectionError(error) || (announced >= 0 && m_body.size() < announced);
        if (!status.isValid() || cut) {
            result.failure = status.isValid() ? HttpReply::Failure::Incomplete : HttpReply::Failure::NoReply;
            result.errorNumber = int(error);
            result.errorText = m_reply->errorString();
            if (error == QNetworkReply::SslHandshakeFailedError)
                result.cause = HttpReply::Cause::Certificate;
            else if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
                result.cause = HttpReply::Cause::Timeout; // the transfer stalled past its limit
        } else {
            result.body = std::move(m_body);
        }
        Stop(result);
    }

    void StopTooLarge() {
        HttpReply reply;
        reply.failure = HttpReply::Failure::TooLarge;
        reply.errorNumber = QNetworkReply::UnknownContentError;
        reply.errorText = "The reply is larger than " + QString::number(m_maxBytes) + " bytes.";
        Stop(reply);
    }

    // Ends the request and reports `reply`; the receiver may delete this.
    void Stop(const HttpReply& reply) {
        Release();
        emit finished(reply);
    }

    void Release() {
        m_deadline.stop();
        m_body.clear();
        if (!m_reply) return;
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (!reply->isFinished()) reply->abort();
        reply->deleteLater();
    }

    QPointer<QNetworkReply> m_reply; // the manager owns it until released
    const qint64 m_maxBytes;
    const int m_timeoutMs;
    QByteArray m_body;
    QTimer m_deadline;
};

} // namespace

QtHttpClient::QtHttpClient(QList<QSslCertificate> extraRoots)
    : m_network(std::make_unique<QNetworkAccessManager>()), m_extraRoots(std::move(extraRoots)) {}

QtHttpClient::~QtHttpClient() = default;

std::unique_ptr<HttpTransfer> QtHttpClient::Start(const HttpRequest& request) {
    QNetworkRequest r(request.url);
    // The body as sent, not decoded: what arrives is what the reply announced.
    r.setRawHeader("Accept-Encoding", "identity");
    for (const auto& [name, value] : request.headers) r.setRawHeader(name, value);
    // No cache and no cookies: each request stands alone.
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Credentials never follow a redirect to another host.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (request.stallTimeoutMs > 0) r.setTransferTimeout(request.stallTimeoutMs);
    if (!m_extraRoots.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() + m_extraRoots);
        r.setSslConfiguration(tls);
    }
    QNetworkReply* reply = request.method == "POST"
                               ? m_network->post(r, request.body)
                               : m_network->sendCustomRequest(r, request.method, request.body);
    return std::make_unique<QtHttpTransfer>(reply, request);
}

HttpReply QtHttpClient::Send(const HttpRequest& request) {
    const std::unique_ptr<HttpTransfer> transfer = Start(request);
    HttpReply result;
    bool done = false;
    QEventLoop loop;
    QObject::connect(transfer.get(), &HttpTransfer::finished, &loop, [&](const HttpReply& reply) {
        result = reply;
        done = true;
        loop.quit();
    });
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace platform
