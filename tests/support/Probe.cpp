#include "Probe.h"

std::unique_ptr<QProcess> StartProbe(const QStringList& arguments) {
    auto p = std::make_unique<QProcess>();
    p->start(TOLVANE_PROBE, arguments);
    p->waitForStarted();
    return p;
}

QString ProbeOpen(const QString& path, const QString& access, const QString& share) {
    auto p = StartProbe({"open", path, access, share});
    p->waitForFinished(10000);
    return QString::fromLatin1(p->readAllStandardOutput()).trimmed();
}

ProbeHolder::ProbeHolder(const QString& path, const QString& access, const QString& share)
    : m_process(StartProbe({"hold", path, access, share})) {
    m_process->waitForReadyRead(10000);
    m_outcome = QString::fromLatin1(m_process->readLine()).trimmed();
}

ProbeHolder::~ProbeHolder() {
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) m_process->kill();
}
