#pragma once
// The print queues of a CUPS server: each call connects, asks and closes,
// so what it reports is what the server holds at that moment.
#include "platform/Printers.h"

namespace platform {

class CupsPrinters : public Printers {
public:
    // server: "host:port" or a socket path; empty = the server CUPS is
    // configured for (CUPS_SERVER, client.conf).
    explicit CupsPrinters(QString server = {}) : m_server(std::move(server)) {}

    PrintQueueList Queues() const override;
    PrintQueueDetails Details(const QString& queue) const override;
    StartedJob StartPdfJob(const QString& queue, const JobOptions& options) const override;
    void CancelUnfinishedJobs(const QString& queue, const QString& title) const override;

private:
    QString m_server;
};

} // namespace platform
