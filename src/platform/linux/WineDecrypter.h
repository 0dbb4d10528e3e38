#pragma once
// Drake's print-file library is a Windows library. Here it is called through
// a small Windows helper program (tolvane-drkenc-x86.exe or -x64.exe, built
// with mingw-w64 and installed beside the program) run under Wine: one
// long-lived helper per scan, started in the library's folder, that takes
// paths on its input and returns the texts on its output. Starting Wine per
// file would cost seconds per file.
#include "platform/PrintFileDecrypter.h"

#include <QProcessEnvironment>
#include <QSet>
#include <QString>

#include <memory>

class QProcess;

namespace platform {

struct WineDecrypterSettings {
    QString helperFolder; // where the two helper programs are
    QString wine64;       // empty: looked up
    QString wine32;       // empty: looked up ("wine" of Debian's wine32)
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    int startTimeoutMs = 60000; // Wine's first start in a new prefix takes seconds
    int fileTimeoutMs = 10000;
};

class WinePrintFileDecrypter : public PrintFileDecrypter {
public:
    explicit WinePrintFileDecrypter(WineDecrypterSettings settings);
    ~WinePrintFileDecrypter() override;

    // The helpers beside the running program.
    static WineDecrypterSettings BesideProgram();

    std::optional<QByteArray> Decrypt(const QString& libraryFolder, const QString& printFile) override;
    void EndScan() override;

    // Why the helper could not be used last; empty when it could.
    QString LastProblem() const override { return m_problem; }

private:
    bool Start(const QString& libraryFolder);
    void Stop();
    void Refuse(const QString& problem);
    std::optional<QByteArray> ReadLine(int timeoutMs);
    std::optional<QByteArray> ReadBytes(qint64 count, int timeoutMs);

    WineDecrypterSettings m_settings;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_buffer;
    QString m_folder;
    QString m_refusedFolder; // the helper of this folder cannot start, for this scan
    int m_restarts = 0;
    QString m_problem;
    QSet<QString> m_logged; // each reason is logged once
};

} // namespace platform
