/*
 * Provides a local TLS server for tests. The constructor makes a fresh EC key and a self-signed
 * certificate with the openssl command, loads them and listens on a free local port. Each accepted
 * connection goes to Serve, which gathers bytes until a whole request (head plus Content-Length
 * body) is in, records it and answers with the next scripted reply, or closes the connection when
 * none is queued. Endless replies go to Stream, which refills the connection as the client drains
 * it. A setup failure is stored in m_error and leaves baseUrl empty.
 */
#include "TestHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

QByteArray RecordedRequest::Header(const QByteArray& name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

QString RecordedRequest::Query(const QString& name) const {
    // The target holds only path and query, so a dummy scheme and host are put in front for QUrl
    // to parse it. For "/x?a=b%20c", asking for "a" gives "b c"; a missing parameter gives an
    // empty text.
    const QUrl url = QUrl::fromEncoded("https://host" + target);
    return QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded);
}

TestHttpsServer::TestHttpsServer() {
    // A key and certificate for 127.0.0.1 made now, so that no private key
    // lives in the sources.
    const QString key = m_dir.filePath("key.pem"), cert = m_dir.filePath("cert.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes", "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1"});
    // A timeout or a nonzero exit stops the setup before listening, so the server never listens
    // and baseUrl stays empty.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        m_error = "openssl: " + QString::fromLocal8Bit(openssl.readAllStandardError());
        return;
    }
    QFile keyFile(key), certFile(cert);
    keyFile.open(QIODevice::ReadOnly);
    certFile.open(QIODevice::ReadOnly);
    m_certificate = QSslCertificate(certFile.readAll());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificate);
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
    m_server.setSslConfiguration(tls);
    // Takes every pending connection on each signal; the loop ends when nextPendingConnection
    // gives null.
    QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
        while (auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection())) Serve(socket);
    });
    // Port 0 lets the system choose a free port, which baseUrl reads back through serverPort.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) m_error = m_server.errorString();
}

QString TestHttpsServer::baseUrl() const {
    if (!m_error.isEmpty()) return {};
    return "https://127.0.0.1:" + QString::number(m_server.serverPort());
}

void TestHttpsServer::Serve(QSslSocket* socket) {
    // Each connection has its own buffer, shared by successive readyRead calls so that a request
    // split over several reads keeps growing.
    auto buffer = std::make_shared<QByteArray>();
    // The socket deletes itself once the client or the server has disconnected.
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
        // Nothing is parsed until the blank line that ends the head has arrived.
        if (headEnd < 0) return;
        RecordedRequest r;
        const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
        // Lines are split on '\n' and trimmed, which removes the '\r'. A first line "GET /a?b=1
        // HTTP/1.1" gives method GET and target /a?b=1.
        const QList<QByteArray> first = lines.front().trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Lines without a colon are skipped. When Content-Length appears more than once, the
            // last one sets the length.
            if (colon < 0) continue;
            r.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            if (r.headers.back().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = r.headers.back().second.toLongLong();
        }
        // Waits for the whole body. With the head ending at offset 100 and a Content-Length of 10,
        // it needs 100 + 4 for the blank line + 10 = 114 bytes.
        if (buffer->size() < headEnd + 4 + length) return;
        r.body = buffer->mid(headEnd + 4, length);
        // The whole buffer is cleared, so any bytes after this body are dropped.
        buffer->clear();
        m_requests.push_back(r);
        // With no reply queued, the request is still recorded and the connection is closed without
        // any answer.
        if (m_replies.empty()) {
            socket->disconnectFromHost();
            return;
        }
        const ScriptedReply reply = m_replies.front();
        m_replies.pop_front();
        // A silent reply is used up, but nothing is written and the connection stays open.
        if (reply.silent) return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) +
                         " Scripted\r\nContent-Type: " + reply.contentType + "\r\n";
        // The announce field overrides the real length: with announce 1000 and a 10-byte body, the
        // client is told to expect 1000 bytes.
        if (!reply.endless)
            out += "Content-Length: " +
                   QByteArray::number(reply.announce >= 0 ? reply.announce : reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (reply.endless) {
            socket->write(out);
            Stream(socket, reply.body);
            return;
        }
        out += reply.sendOnly < 0 ? reply.body : reply.body.left(reply.sendOnly);
        socket->write(out);
        if (reply.sendOnly >= 0 && reply.hold) return;
        // disconnectFromHost lets the pending bytes be written before the connection closes.
        socket->disconnectFromHost();
    });
    // The handshake starts once the socket is handed out.
}

void TestHttpsServer::Stream(QSslSocket* socket, const QByteArray& body) {
    // Another copy whenever the connection has taken the last one: the
    // server's own buffer stays small, the client sets the pace.
    const auto more = [this, socket, body] {
        if (socket->state() != QAbstractSocket::ConnectedState) return;
        // Adds a copy only while less than one body's length waits in the plain and encrypted
        // buffers together. With a 1000-byte body and 1200 bytes queued, nothing is added.
        if (socket->bytesToWrite() + socket->encryptedBytesToWrite() >= body.size()) return;
        socket->write(body);
        m_streamed += body.size();
    };
    // Each chunk the connection sends triggers another check. The direct call afterwards writes
    // the first copy, because until something is written the signal has nothing to fire for.
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
    more();
}
