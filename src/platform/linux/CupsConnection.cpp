/*
 * Splits a server string into a host and port, then opens a CUPS HTTP connection to it with a
 * five-second timeout, turning a failed connect into a readable message.
 */
#include "platform/linux/CupsConnection.h"

namespace platform {

namespace {

struct HostPort {
    QByteArray host;
    int port = 0;
};

HostPort SplitServer(const QString& server) {
    if (server.isEmpty()) return {QByteArray(cupsServer()), ippPort()};
    // A socket path goes to httpConnect2 as the host, with port 0.
    if (server.startsWith('/')) return {server.toUtf8(), 0};
    const qsizetype colon = server.lastIndexOf(':');
    const qsizetype bracket = server.lastIndexOf(']');
    // With no colon, or with the last colon inside IPv6 brackets, the whole string is the host on
    // the IPP port: "[fe80::1]" keeps its brackets, while "[fe80::1]:8631" gives host fe80::1 and
    // port 8631.
    if (colon < 0 || colon < bracket) return {server.toUtf8(), ippPort()};
    QString host = server.left(colon);
    if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
    bool ok = false;
    // A port that does not parse, as in "host:", falls back to the IPP port.
    const int port = server.mid(colon + 1).toInt(&ok);
    return {host.toUtf8(), ok ? port : ippPort()};
}

} // namespace

CupsConnection ConnectToCups(const QString& server, QString& error) {
    const HostPort where = SplitServer(server);
    constexpr int kTimeoutMs = 5000;
    CupsConnection http(httpConnect2(where.host.constData(), where.port, nullptr, AF_UNSPEC, cupsEncryption(),
                                     1, kTimeoutMs, nullptr));
    if (!http) {
        const QString host = QString::fromUtf8(where.host);
        // A socket path is named alone, and a host with its port.
        const QString name = host.startsWith('/') ? host : QString("%1:%2").arg(host).arg(where.port);
        error = QString("The print server %1 does not answer.").arg(name);
    }
    return http;
}

QString LastCupsError() { return QString::fromUtf8(cupsLastErrorString()); }

} // namespace platform
