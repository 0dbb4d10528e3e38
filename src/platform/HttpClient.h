#pragma once
// One HTTP request at a time, waited for: the caller's window keeps being
// painted meanwhile. HTTPS certificates are always verified.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace platform {

struct HttpRequest {
    QByteArray method = "GET"; // GET or POST
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 15000; // for the whole attempt
};

struct HttpReply {
    // No reply at all (refused, unreachable, certificate refused, timed out),
    // or a reply larger than the client accepts.
    enum class Failure { None, NoReply, TooLarge };
    Failure failure = Failure::None;
    int status = 0; // the HTTP status when a reply came
    QByteArray body;
    QString errorText; // why there was no reply, for the user
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpReply Send(const HttpRequest& request) = 0;
};

} // namespace platform
