#pragma once
// A local HTTPS server in the test process, on 127.0.0.1 at a free port, with
// a throw-away certificate made for the run: it records every request and
// answers each from a queue of scripted replies.
#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <vector>

struct ScriptedReply {
    int status = 200;
    QByteArray contentType = "text/xml";
    QByteArray body;
    bool silent = false; // never answers (the client must time out)
    // Sends only this many bytes of the body while announcing all of it,
    // then drops the connection, or holds it open when `hold` is set.
    qsizetype sendOnly = -1;
    bool hold = false;
    qint64 announce = -1; // the length announced instead of the body's
    // Announces no length and sends the body again and again, as fast as the
    // client takes it, until the client leaves.
    bool endless = false;
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray Header(const QByteArray& name) const;
    // The decoded value of one query parameter.
    QString Query(const QString& name) const;
};

class TestHttpsServer {
public:
    TestHttpsServer();
    // Empty when the certificate could not be made (see error()).
    QString baseUrl() const;
    const QSslCertificate& certificate() const { return m_certificate; }
    QString error() const { return m_error; }

    void Answer(ScriptedReply reply) { m_replies.push_back(std::move(reply)); }
    const std::vector<RecordedRequest>& requests() const { return m_requests; }
    size_t repliesLeft() const { return m_replies.size(); }
    // Bytes of endless bodies handed to the connection so far.
    qint64 streamed() const { return m_streamed; }

private:
    void Serve(QSslSocket* socket);
    void Stream(QSslSocket* socket, const QByteArray& body);

    QTemporaryDir m_dir;
    QSslServer m_server;
    QSslCertificate m_certificate;
    QString m_error;
    std::deque<ScriptedReply> m_replies;
    std::vector<RecordedRequest> m_requests;
    qint64 m_streamed = 0;
};
