#pragma once
// A connection to a CUPS print server, closed when it goes.
#include <QString>

#include <cups/cups.h>

#include <memory>

namespace platform {

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using CupsConnection = std::unique_ptr<http_t, HttpClose>;

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using CupsDestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using CupsDest = std::unique_ptr<cups_dest_t, DestFree>;

// Connects to server ("host:port", "[v6 address]:port" or a socket path);
// an empty server is the one CUPS is configured for (CUPS_SERVER,
// client.conf). Null with error set when the server cannot be reached.
CupsConnection ConnectToCups(const QString& server, QString& error);

// The text of CUPS's last error, for messages.
QString LastCupsError();

} // namespace platform
