/*
 * Calls a Windows library through a helper run under Wine, one helper per library folder, and
 * talks to it by lines. On start the helper answers READY, NOFUNC or NOLIB. For each absolute path
 * written to it, it answers "OK <length>" followed by that many bytes, or ERR. Decrypt starts or
 * restarts the helper as needed, and ReadLine and ReadBytes draw on one shared buffer of output
 * not yet consumed. A folder whose helper cannot start, or keeps failing, is refused until
 * EndScan, and each distinct reason is logged once.
 */
#include "platform/linux/WineDecrypter.h"

#include "platform/PeMachine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

#include <csignal>
#include <sys/prctl.h>

namespace platform {
namespace {

// 256 MiB, the largest text length a reply header may announce.
constexpr qint64 kMaxTextBytes = qint64(256) << 20;
constexpr int kMaxRestarts = 3; // a library that keeps crashing is given up for the scan

// A configured path is used only if it is executable, with no search as a fallback; otherwise the
// name is looked up on PATH, then the fixed path is tried, and the result is empty when nothing
// fits.
QString FindProgram(const QString& configured, const QString& name, const QString& debianPath) {
    if (!configured.isEmpty()) return QFileInfo(configured).isExecutable() ? configured : QString();
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
    return QFileInfo(debianPath).isExecutable() ? debianPath : QString();
}

} // namespace

WinePrintFileDecrypter::WinePrintFileDecrypter(WineDecrypterSettings settings)
    : m_settings(std::move(settings)) {}

WinePrintFileDecrypter::~WinePrintFileDecrypter() { Stop(); }

// Only the helper folder is set, so both Wine programs are looked up.
WineDecrypterSettings WinePrintFileDecrypter::BesideProgram() {
    WineDecrypterSettings settings;
    settings.helperFolder = QCoreApplication::applicationDirPath();
    return settings;
}

// m_problem always holds the latest reason, but the warning is written once per distinct text.
void WinePrintFileDecrypter::Refuse(const QString& problem) {
    m_problem = problem;
    if (!m_logged.contains(problem)) {
        m_logged.insert(problem);
        qWarning().noquote() << "Encrypted Drake print files are passed over:" << problem;
    }
}

// The library's machine type chooses both the Wine program and the helper: 32-bit Wine and the x86
// helper for an x86 library, the 64-bit pair otherwise.
bool WinePrintFileDecrypter::Start(const QString& libraryFolder) {
    Stop();
    const QString library = QDir(libraryFolder).filePath(QStringLiteral("DRKENCLIB.DLL"));
    const PeMachine machine = PeMachineOfFile(library);
    if (machine == PeMachine::Unknown) {
        Refuse(library + " is not a Windows library for x86 or x86-64.");
        return false;
    }
    const bool x86 = machine == PeMachine::X86;
    const QString wine =
        x86 ? FindProgram(m_settings.wine32, QStringLiteral("wine"), QStringLiteral("/usr/lib/wine/wine"))
            : FindProgram(m_settings.wine64, QStringLiteral("wine64"),
                          QStringLiteral("/usr/lib/wine/wine64"));
    const QString need32 = QStringLiteral("DRKENCLIB.DLL is a 32-bit library, which needs 32-bit Wine "
                                          "(Debian's wine32 package, with the i386 architecture added).");
    if (wine.isEmpty()) {
        Refuse(x86 ? need32 : QStringLiteral("Wine was not found (Debian's wine64 package)."));
        return false;
    }
    const QString helper = QDir(m_settings.helperFolder)
                               .filePath(x86 ? QStringLiteral("tolvane-drkenc-x86.exe")
                                             : QStringLiteral("tolvane-drkenc-x64.exe"));
    if (!QFileInfo(helper).isFile()) {
        Refuse("the helper " + helper + " is missing (it is built where mingw-w64 is installed).");
        return false;
    }

    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = m_settings.environment;
    // Settings that already carry WINEDEBUG or WINEDLLOVERRIDES keep their values.
    if (!environment.contains(QStringLiteral("WINEDEBUG")))
        environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No installer dialogs for .NET or the HTML engine, which the helper never uses.
    if (!environment.contains(QStringLiteral("WINEDLLOVERRIDES")))
        environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    m_process->setProcessEnvironment(environment);
    // The library is found in the helper's current folder; the program's own
    // current folder stays as it is.
    m_process->setWorkingDirectory(libraryFolder);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before exec, so the helper is killed when its parent goes away.
    m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process->start(wine, {helper});
    m_buffer.clear();
    // Starting and the READY line each get startTimeoutMs. A helper that does not start or prints
    // no line in time ends in the last branch below, which for an x86 library names 32-bit Wine as
    // the need.
    const auto ready = m_process->waitForStarted(m_settings.startTimeoutMs)
                           ? ReadLine(m_settings.startTimeoutMs)
                           : std::nullopt;
    if (ready && *ready == "READY") {
        m_folder = libraryFolder;
        return true;
    }
    Stop();
    if (ready && *ready == "NOFUNC")
        Refuse(library + " has no function GETDECRYPTEDSTRINGFROMPRINTFILE.");
    else if (ready && *ready == "NOLIB")
        Refuse("Wine could not load " + library + ".");
    else
        Refuse(x86 ? need32 : "the helper did not start under " + wine + ".");
    return false;
}

void WinePrintFileDecrypter::Stop() {
    if (m_process) {
        // Closing the input first lets the helper end by itself; after a second it is killed and
        // waited for up to one more second.
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(1000)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
        m_process.reset();
    }
    m_folder.clear();
    m_buffer.clear();
}

// Unlike Stop, also forgets the refused folder and the restart count, so the next scan tries every
// folder afresh.
void WinePrintFileDecrypter::EndScan() {
    Stop();
    m_refusedFolder.clear();
    m_restarts = 0;
}

// Returns the bytes before the next newline and consumes the newline too. It gives nothing on
// timeout, when the helper has ended with no full line buffered, or when more than 64 bytes have
// come without a newline.
std::optional<QByteArray> WinePrintFileDecrypter::ReadLine(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            return line;
        }
        if (m_buffer.size() > 64 || deadline.hasExpired() || m_process->state() == QProcess::NotRunning)
            return std::nullopt;
        // At least 1 ms: remainingTime gives 0 near the deadline, and -1 for a deadline that never
        // expires, which would make waitForReadyRead return at once or wait without end.
        m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        m_buffer += m_process->readAllStandardOutput();
    }
}

// Takes buffered bytes first, and leaves any extra bytes buffered for the next answer; a count of
// 0 returns an empty array at once.
std::optional<QByteArray> WinePrintFileDecrypter::ReadBytes(qint64 count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_buffer.size() < count) {
        if (deadline.hasExpired() || m_process->state() == QProcess::NotRunning) return std::nullopt;
        m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        m_buffer += m_process->readAllStandardOutput();
    }
    QByteArray bytes = m_buffer.left(count);
    m_buffer.remove(0, count);
    return bytes;
}

std::optional<QByteArray> WinePrintFileDecrypter::Decrypt(const QString& libraryFolder,
                                                          const QString& printFile) {
    // Paths travel one a line: a path with a line break cannot be sent.
    if (printFile.contains('\n') || printFile.contains('\r') || libraryFolder == m_refusedFolder)
        return std::nullopt;
    // A helper is started when there is none or when it serves another folder; a successful start
    // clears the last problem.
    if (!m_process || m_folder != libraryFolder) {
        if (!Start(libraryFolder)) {
            m_refusedFolder = libraryFolder;
            return std::nullopt;
        }
        m_problem.clear();
    }
    // The path is made absolute because the helper's working folder is the library's folder, not
    // the program's.
    m_process->write(QFileInfo(printFile).absoluteFilePath().toUtf8() + '\n');
    const auto header = ReadLine(m_settings.fileTimeoutMs);
    if (header && header->startsWith("OK ")) {
        bool ok = false;
        // "OK 1234" gives a length of 1234 and then reads 1234 bytes; "OK x", a negative length or
        // one above the limit falls through to the restart below.
        const qint64 length = header->mid(3).toLongLong(&ok);
        if (ok && length >= 0 && length <= kMaxTextBytes) {
            if (auto text = ReadBytes(length, m_settings.fileTimeoutMs)) return text;
        }
    } else if (header && *header == "ERR") {
        return std::nullopt;
    }
    // The helper hung, died or answered nonsense on this file: the next file gets a new one.
    Stop();
    // The fourth helper failure of a scan makes the count 4, above 3, which refuses the folder
    // until EndScan.
    if (++m_restarts > kMaxRestarts) {
        m_refusedFolder = libraryFolder;
        Refuse("the library in " + libraryFolder + " failed on several files of this scan.");
    }
    return std::nullopt;
}

} // namespace platform
