// Backing up a 32 MB address database (the size of 100,000 records): the
// first run copies it through a temporary file, a second run over the same
// target compares it byte for byte and skips it.
#include "app/FileTools.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 32,000,000 bytes, counted in decimal megabytes; Source writes exactly this much, and both
// benchmarks credit it as the bytes processed by each iteration.
constexpr qint64 kBytes = 32LL * 1000 * 1000;

// Answers every replace question with Yes, refuses every retry after an access error and drops
// every message, so a copy never waits on anyone.
class Silent : public filetools::CopyReactions {
public:
    void Write(const QString&) override {}
    filetools::ReplaceAnswer AskReplace(const QString&, const filetools::FileFacts&,
                                        const filetools::FileFacts&) override {
        return filetools::ReplaceAnswer::Yes;
    }
    bool RetryAfterAccessError(const QString&, int, const QString&) override { return false; }
};

// The directory and the flag are static, so the file is written once per process, on the first
// call, and both benchmarks copy the same file.
const QString& Source() {
    static QTemporaryDir dir;
    static const bool written = [] {
        QFile f(dir.path() + "/Envelope.dat");
        f.open(QIODevice::WriteOnly);
        QByteArray block(1000 * 1000, '\0');
        for (int i = 0; i < block.size(); ++i) block[i] = char(i * 31);
        // n steps 0, 1,000,000, ..., 31,000,000, so 32 blocks are written, exactly kBytes.
        for (qint64 n = 0; n < kBytes; n += block.size()) f.write(block);
        return true;
    }();
    (void)written;
    static const QString path = dir.path() + "/Envelope.dat";
    return path;
}

void BM_BackupCopy(benchmark::State& state) {
    const QString source = Source();
    QTemporaryDir target;
    for (auto _ : state) {
        // Removing the previous copy outside the timed part makes every timed copy go into an
        // empty target instead of finding an identical file.
        state.PauseTiming();
        QFile::remove(target.path() + "/Envelope.dat");
        state.ResumeTiming();
        filetools::CopyRun run;
        Silent silent;
        filetools::CopyFiles(source, target.path(), run, silent);
    }
    // Throughput counts the full file once per iteration; 5 iterations credit 160,000,000 bytes.
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_BackupCopy)->Unit(benchmark::kMillisecond);

void BM_BackupIdentical(benchmark::State& state) {
    const QString source = Source();
    QTemporaryDir target;
    filetools::CopyRun first;
    Silent silent;
    // This untimed copy leaves an identical file in the target, so every timed run below compares
    // and skips instead of copying.
    filetools::CopyFiles(source, target.path(), first, silent);
    for (auto _ : state) {
        filetools::CopyRun run;
        filetools::CopyFiles(source, target.path(), run, silent);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_BackupIdentical)->Unit(benchmark::kMillisecond);

} // namespace
