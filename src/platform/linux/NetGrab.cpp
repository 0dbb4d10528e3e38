/*
 * Downloads one URL at a time into m_bytes. DownloadStart resets the state and sends a GET
 * request. The readyRead handler collects the bytes and reports progress, or aborts the download
 * once it passes kMaxBytes. Finished emits either DownloadComplete or DownloadFailed.
 * DownloadCancel detaches the reply before aborting it, so a cancelled download emits neither
 * signal.
 */
#include "platform/linux/NetGrab.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSslConfiguration>

namespace platform {

NetGrab::NetGrab(QList<QSslCertificate> extraRoots, QObject* parent)
    : QObject(parent), m_network(std::make_unique<QNetworkAccessManager>()),
      m_extraRoots(std::move(extraRoots)) {}

NetGrab::~NetGrab() { DownloadCancel(); }

void NetGrab::DownloadStart(const QUrl& url, int options) {
    if (url.isEmpty()) return;
    // Cancelling before the reset keeps late signals of the previous reply out of the new
    // download.
    DownloadCancel();
    m_bytes.clear();
    m_duration = 0;
    m_tooLarge = false;
    m_started.start();
    QNetworkRequest r(url);
    if (options & kFresh) {
        r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        r.setRawHeader("Cache-Control", "no-cache");
    }
    // Redirects from HTTPS to HTTP are refused.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A connection that stops delivering fails instead of waiting for ever.
    r.setTransferTimeout(60000);
    if (!m_extraRoots.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() + m_extraRoots);
        r.setSslConfiguration(tls);
    }
    m_reply = m_network->get(r);
    // Reported as the bytes arrive: Qt's own progress signal is throttled and
    // may say nothing while a slow download waits for its next part.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        m_bytes += m_reply->readAll();
        if (m_bytes.size() > kMaxBytes) {
            m_tooLarge = true;
            // abort makes the reply finish with an error. Finished checks m_tooLarge first, so it
            // reports the size failure and not the abort.
            m_reply->abort();
            return;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        emit DownloadProgress(m_bytes.size(), length.isValid() ? length.toLongLong() : -1);
    });
    connect(m_reply, &QNetworkReply::finished, this, &NetGrab::Finished);
}

void NetGrab::DownloadCancel() {
    if (!m_reply) return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Disconnecting first keeps abort's finished signal away from Finished.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void NetGrab::Finished() {
    QNetworkReply* reply = m_reply;
    if (!reply) return;
    m_reply = nullptr;
    // deleteLater keeps the reply valid for the rest of this method.
    reply->deleteLater();
    m_duration = m_started.elapsed();
    // Collects bytes still buffered that readyRead has not taken.
    if (reply->isOpen()) m_bytes += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only status 200 succeeds: a 204, for example, fails with 204 and its reason phrase, and the
    // received bytes are discarded.
    if (m_tooLarge || reply->error() != QNetworkReply::NoError || status != 200) {
        m_bytes.clear();
        if (m_tooLarge)
            emit DownloadFailed(QNetworkReply::UnknownContentError,
                                "The download is larger than an update can be.");
        else if (reply->error() != QNetworkReply::NoError)
            emit DownloadFailed(int(reply->error()), reply->errorString());
        else
            emit DownloadFailed(status,
                                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        return;
    }
    emit DownloadComplete(m_bytes.size());
}

bool NetGrab::SaveAs(const QString& fileName) const {
    if (m_bytes.isEmpty()) return false;
    QSaveFile file(fileName);
    // QSaveFile replaces fileName only on commit, so a failed write leaves any existing file as it
    // was.
    return file.open(QIODevice::WriteOnly) && file.write(m_bytes) == m_bytes.size() && file.commit();
}

} // namespace platform
