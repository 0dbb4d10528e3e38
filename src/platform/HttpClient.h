#pragma once
// HTTP requests, either waited for (Send: the caller's window keeps being
// painted meanwhile) or running while the program goes on (Start: progress
// as the bytes arrive, cancel at any time). HTTPS certificates are always
// verified. A reply is read only up to the size its request allows.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

namespace platform {

// The default size limit of a reply: enough for any answer to a question.
inline constexpr qint64 kDefaultMaxReplyBytes = 1024 * 1024;

struct HttpRequest {
    QByteArray method = "GET"; // GET or POST
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 15000;  // for the whole attempt; 0 = no limit
    int stallTimeoutMs = 0; // fails when nothing arrives for this long; 0 = no limit
    // The most the reply's body may hold. A reply that announces more is
    // refused when its headers arrive, one that sends more as soon as it
    // passes this; no more than this is ever held.
    qint64 maxBytes = kDefaultMaxReplyBytes;
};

struct HttpReply {
    enum class Failure {
        None,
        NoReply,    // refused, unreachable, certificate refused, timed out
        Incomplete, // the reply broke off before its end
        TooLarge,   // larger than the request allows
    };
    Failure failure = Failure::None;
    int status = 0;  // the HTTP status when a reply came
    QString reason;  // the reason phrase of that status
    QByteArray body; // whole only when failure is None
    int errorNumber = 0; // the network layer's number for a failure
    QString errorText;   // why it failed, for the user
    // Of NoReply: no connection was made, the server's certificate was
    // refused, or nothing came within the time allowed.
    enum class Cause { Connection, Certificate, Timeout };
    Cause cause = Cause::Connection;
};

// One request on its way, made by HttpClient::Start. It reports progress as
// the bytes arrive and then finished() once, unless cancelled; the receiver
// of finished() may delete it (deleteLater) there.
class HttpTransfer : public QObject {
    Q_OBJECT
public:
    // Stops the request; nothing more is reported.
    virtual void Cancel() = 0;

signals:
    void progress(qint64 received, qint64 total); // total -1 when not announced
    void finished(const platform::HttpReply& reply);
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpReply Send(const HttpRequest& request) = 0;
    // Returns at once; destroying the transfer cancels it.
    virtual std::unique_ptr<HttpTransfer> Start(const HttpRequest& request) = 0;
};

} // namespace platform
