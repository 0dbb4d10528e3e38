// One print job of 1,000 and of 10,000 #10 envelopes (return address,
// mailing address with POSTNET; in a process of its own also 50,000) drawn
// and handed to the spool: into a sink
// that takes the document as a queue would, and, when CUPS_SERVER names the
// private cupsd of scripts/test, to its "Envelopes" queue until the server
// has completed it. A job's peak memory is measured in a process of its own
// (tolvane_one_print_job), once with the allocator set up as main() does and
// once without, so a job that comes to depend on that setting shows.
#include "PrintBenchMailing.h"
#include "app/DataFiles.h"
#include "platform/linux/CupsPrinters.h"
#include "printing/EnvelopeDocument.h"
#include "printing/PrintJob.h"
#include "support/CupsJobs.h"

#include <QIODevice>
#include <QProcess>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

static void BM_PrintJobToSpool(benchmark::State& state) {
    const EnvelopeDefinition definition = bench::Com10();
    const EnvelopeJob job = bench::Mailing(int(state.range(0)));
    const EnvelopePages envelopes(job);
    const EnvelopeStyle style = bench::Style();
    const EnvelopeDocument document{definition, StandardPageSetup(definition), envelopes, 1, style, nullptr};
    qint64 bytes = 0;
    for (auto _ : state) {
        bench::SpoolSink sink;
        if (!WriteEnvelopeDocument(sink, document)) state.SkipWithError("the document was not written");
        bytes = sink.written;
    }
    state.counters["pages"] = double(envelopes.size());
    state.counters["MiB_doc"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_PrintJobToSpool)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The job alone in a fresh process; the time is the job's CPU time, the
// memory the process's peak. Arguments: envelopes, 1 with the allocator
// setting of main(), 0 without.
static void BM_PrintJobToSpoolInItsOwnProcess(benchmark::State& state) {
    QStringList arguments{QString::number(state.range(0)), "spool"};
    if (state.range(1) == 0) arguments << "--default-allocator";
    double peak = 0;
    for (auto _ : state) {
        QProcess job;
        job.start(TOLVANE_ONE_PRINT_JOB, arguments);
        const bool finished = job.waitForFinished(600000) && job.exitCode() == 0;
        const QString report = QString::fromUtf8(job.readAllStandardOutput());
        const auto cpu = QRegularExpression("job_cpu_s ([0-9.]+)").match(report);
        const auto memory = QRegularExpression("peak_MiB ([0-9.]+)").match(report);
        if (!finished || !cpu.hasMatch() || !memory.hasMatch()) {
            const QString error = "the job did not finish: " + report + job.readAllStandardError();
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        state.SetIterationTime(cpu.captured(1).toDouble());
        peak = std::max(peak, memory.captured(1).toDouble());
    }
    state.counters["MiB_peak"] = peak;
}
BENCHMARK(BM_PrintJobToSpoolInItsOwnProcess)
    ->ArgNames({"envelopes", "allocator_setting"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({50000, 1})
    ->Args({10000, 0})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

static void BM_PrintJobToCupsQueue(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) {
        state.SkipWithError("CUPS_SERVER names no test cupsd");
        return;
    }
    struct Quiet : PrintPrompts {
        QString PickPrinter(const QString&, const QString&) override { return {}; }
        bool PrintAnyway(const QString&, const QString&) override { return true; }
        void NoPrinter(int, const QString&) override {}
        void PrefsUnusable(const QString&, const QString&) override {}
        void JobFailed(const QString&, const QString&) override {}
    } prompts;
    DataFiles files;
    const PrinterPrefs prefs(files);
    const platform::CupsPrinters printers;
    const PrintRequest request = bench::MailingRequest(int(state.range(0)));
    for (auto _ : state) {
        const PrintResult printed = PrintJob(printers, prefs, request, prompts);
        if (printed.outcome != PrintOutcome::Printed) {
            state.SkipWithError("the queue did not take the job");
            break;
        }
        // Polled often, so the wait adds little to the measured time.
        const int finalState = WaitForJob(printed.jobId, 600000, 5).state;
        if (finalState != IPP_JSTATE_COMPLETED) {
            state.SkipWithError(finalState < IPP_JSTATE_CANCELED
                                    ? "the server had not completed the job after 10 minutes"
                                    : "the server did not complete the job");
            break;
        }
    }
}
// Wall time: most of the work after submission is the server's.
BENCHMARK(BM_PrintJobToCupsQueue)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
