#include "platform/linux/MetafileConverter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace platform {
namespace {

void SetLimit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// Runs in the converter process between fork and exec: only system calls.
void LimitConverter(const MetafileConverter::Limits& limits) {
    prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the program
    SetLimit(RLIMIT_CORE, 0);
    // A backstop for the wall-clock limit, should the program stop watching.
    SetLimit(RLIMIT_CPU, rlim_t(limits.timeoutMs / 1000 + 1));
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of address space up front; its
    // builds go without the memory limit.
    SetLimit(RLIMIT_AS, rlim_t(limits.memoryBytes));
#endif
}

} // namespace

QString MetafileConverter::BesideProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tolvane-metafile"));
}

std::optional<QByteArray> MetafileConverter::ToSvg(const QByteArray& metafile) const {
    QProcess process;
    process.setProgram(m_program);
    process.setStandardErrorFile(QProcess::nullDevice());
    const Limits limits = m_limits;
    process.setChildProcessModifier([limits] { LimitConverter(limits); });
    const QDeadlineTimer deadline(limits.timeoutMs);
    process.start();
    if (!process.waitForStarted(int(deadline.remainingTime()))) return std::nullopt;
    process.write(metafile);
    process.closeWriteChannel();
    QByteArray svg;
    bool tooLong = false;
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired() && !tooLong) {
        process.waitForReadyRead(int(deadline.remainingTime()));
        svg += process.readAllStandardOutput();
        tooLong = svg.size() > limits.outputBytes;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    svg += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || svg.isEmpty() ||
        svg.size() > limits.outputBytes)
        return std::nullopt;
    return svg;
}

} // namespace platform
