#pragma once
// Fetches one file into memory in the background with progress, through Qt
// Network with certificate verification on.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace platform {

class NetGrab : public QObject {
    Q_OBJECT
public:
    // Downloads larger than this fail rather than fill the memory.
    static constexpr qint64 kMaxBytes = 512LL * 1024 * 1024;
    // Options of DownloadStart: fetch a fresh copy, bypassing any cache.
    static constexpr int kFresh = 16;

    // `extraRoots` are trusted beside the system's authorities (tests).
    explicit NetGrab(QList<QSslCertificate> extraRoots = {}, QObject* parent = nullptr);
    ~NetGrab() override;

    // An empty URL does nothing; a download in progress is cancelled first.
    void DownloadStart(const QUrl& url, int options = 0);
    void DownloadCancel();
    // Writes the received bytes, replacing the file; false when nothing was
    // received or the file could not be written.
    bool SaveAs(const QString& fileName) const;
    const QByteArray& Bytes() const { return m_bytes; }
    void ClearBytes() { m_bytes.clear(); }
    qint64 Duration() const { return m_duration; } // milliseconds

signals:
    void DownloadComplete(qint64 bytes);
    void DownloadFailed(int number, const QString& description);
    void DownloadProgress(qint64 received, qint64 total);

private:
    void Finished();

    std::unique_ptr<QNetworkAccessManager> m_network;
    QList<QSslCertificate> m_extraRoots;
    QPointer<QNetworkReply> m_reply;
    QElapsedTimer m_started;
    QByteArray m_bytes;
    qint64 m_duration = 0;
    bool m_tooLarge = false;
};

} // namespace platform
