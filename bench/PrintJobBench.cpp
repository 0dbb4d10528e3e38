// One print job of 1,000 and of 10,000 #10 envelopes (return address,
// mailing address with POSTNET; in a process of its own also 50,000) drawn
// and handed to the spool: into a sink
// that takes the document as a queue would, and, when CUPS_SERVER names the
// private cupsd of scripts/test, to its "Envelopes" queue until the server
// has completed it. A job's peak memory is measured in a process of its own
// (tolvane_one_print_job), once with the allocator set up as main() does and
// once without, so a job that comes to depend on that setting shows.
#include "app/DataFiles.h"
#include "platform/linux/CupsPrinters.h"
#include "printing/EnvelopeDocument.h"
#include "printing/PrintJob.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <benchmark/benchmark.h>
#include <cups/cups.h>

namespace {

// Takes the document and keeps only its length.
class SpoolSink : public QIODevice {
public:
    SpoolSink() { open(WriteOnly | Unbuffered); }
    qint64 written = 0;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        written += size;
        return size;
    }
};

EnvelopeDefinition Com10() {
    EnvelopeDefinition d;
    d.Name = "COM-10";
    d.Printer = "Envelopes";
    d.PaperSize = 20;
    d.PaperSource = 5;
    d.Orientation = 2;
    d.EnvWidth = 9.5f;
    d.EnvHeight = 4.125f;
    d.RetX = d.RetY = 0.25f;
    d.MailX = 4;
    d.MailY = 2;
    return d;
}

EnvelopeJob Mailing(int count) {
    EnvelopeJob job;
    job.ReturnText = "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345";
    job.MailList.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString zip = QString("%1-%2").arg(60000 + i % 9999, 5, 10, QChar('0')).arg(i % 10000, 4, 10, QChar('0'));
        job.MailList.push_back(AddressRecord::FromFields(
            {}, QString("Client %1\r\n%2 Oak Ave\r\nSpringfield, IL %3").arg(i).arg(100 + i).arg(zip), zip, {}, {}));
    }
    return job;
}

EnvelopeStyle Style() {
    EnvelopeStyle style;
    style.fonts[0].name = style.fonts[1].name = style.fonts[2].name = "Liberation Sans";
    return style;
}

} // namespace

static void BM_PrintJobToSpool(benchmark::State& state) {
    const EnvelopeDefinition definition = Com10();
    const EnvelopeJob job = Mailing(int(state.range(0)));
    const EnvelopePages envelopes(job);
    const EnvelopeStyle style = Style();
    const EnvelopeDocument document{definition, StandardPageSetup(definition), envelopes, 1, style, nullptr};
    qint64 bytes = 0;
    for (auto _ : state) {
        SpoolSink sink;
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

namespace {

// The job's state on the server (IPP job-state), 0 when it cannot be read.
int JobState(int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QString("ipp://%1/jobs/%2").arg(qEnvironmentVariable("CUPS_SERVER")).arg(id).toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    const int value = state ? ippGetInteger(state, 0) : 0;
    ippDelete(response);
    return value;
}

// Until the server has finished with the job: its final state, or 0 when it
// was still going at the deadline.
int WaitUntilFinished(int id) {
    QDeadlineTimer deadline(600000);
    for (;;) {
        const int state = JobState(id);
        if (state >= IPP_JSTATE_CANCELED) return state;
        if (deadline.hasExpired()) return 0;
        QThread::msleep(5);
    }
}

} // namespace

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
    PrintRequest request;
    request.definition = Com10();
    request.job = Mailing(int(state.range(0)));
    request.style = Style();
    for (auto _ : state) {
        const PrintResult printed = PrintJob(printers, prefs, request, prompts);
        if (printed.outcome != PrintOutcome::Printed) {
            state.SkipWithError("the queue did not take the job");
            break;
        }
        const int finalState = WaitUntilFinished(printed.jobId);
        if (finalState != IPP_JSTATE_COMPLETED) {
            state.SkipWithError(finalState == 0 ? "the server had not completed the job after 10 minutes"
                                                : "the server did not complete the job");
            break;
        }
    }
}
// Wall time: most of the work after submission is the server's.
BENCHMARK(BM_PrintJobToCupsQueue)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
