/*
 * Starts the probe program as a child QProcess, either as the current user or, through a copy in a
 * given folder, as another user. ProbeOpen runs one "open" and returns its trimmed output.
 * ProbeHolder keeps a "hold" probe running, takes its first output line as the outcome and ends
 * the process when destroyed.
 */
#include "Probe.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <unistd.h>

std::unique_ptr<QProcess> StartProbe(const QStringList& arguments) {
    auto p = std::make_unique<QProcess>();
    p->start(TOLVANE_PROBE, arguments);
    // A start that fails is not reported here; callers then read empty output.
    p->waitForStarted();
    return p;
}

std::unique_ptr<QProcess> StartProbeAs(const ProbeUser& user, const QString& programFolder,
                                       const QStringList& arguments) {
    const QString program = QDir(programFolder).filePath("shared_file_probe");
    // The copy is made once and reused by later calls; a file already there is left as it is.
    if (!QFile::exists(program)) QFile::copy(TOLVANE_PROBE, program);
    auto p = std::make_unique<QProcess>();
    p->setProgram(program);
    p->setArguments(arguments);
    p->setChildProcessModifier([user] {
        // Only system calls between fork and exec. A probe that could not
        // become the user must not go on as root.
        if (setgroups(1, &user.officeGroup) != 0 || setgid(user.ownGroup) != 0 || setuid(user.uid) != 0)
            _exit(5);
    });
    p->start();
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
    // Blocks for up to 10 seconds until the probe's first line arrives, so the outcome is known
    // when the constructor returns.
    m_process->waitForReadyRead(10000);
    m_outcome = QString::fromLatin1(m_process->readLine()).trimmed();
}

ProbeHolder::~ProbeHolder() {
    // Closing the probe's standard input comes first so that it can end by itself; a probe still
    // running after 5 seconds is killed.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) m_process->kill();
}
