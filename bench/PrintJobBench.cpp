// One print job of 1,000 and of 10,000 #10 envelopes (return address,
// mailing address with POSTNET) drawn and handed to the spool: into a sink
// that takes the document as a queue would, and, when CUPS_SERVER names the
// private cupsd of scripts/test, to its "Envelopes" queue.
#include "PeakMemory.h"
#include "app/DataFiles.h"
#include "platform/linux/CupsPrinters.h"
#include "printing/EnvelopeDocument.h"
#include "printing/PrintJob.h"

#include <QIODevice>

#include <benchmark/benchmark.h>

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
    ResetPeakRss();
    qint64 bytes = 0;
    for (auto _ : state) {
        SpoolSink sink;
        if (!WriteEnvelopeDocument(sink, document)) state.SkipWithError("the document was not written");
        bytes = sink.written;
    }
    state.counters["pages"] = double(envelopes.size());
    state.counters["MiB_doc"] = double(bytes) / (1024 * 1024);
    state.counters["MiB_peak"] = PeakRssSinceResetMegabytes();
}
BENCHMARK(BM_PrintJobToSpool)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
    ResetPeakRss();
    for (auto _ : state)
        if (PrintJob(printers, prefs, request, prompts).outcome != PrintOutcome::Printed)
            state.SkipWithError("the queue did not take the job");
    state.counters["MiB_peak"] = PeakRssSinceResetMegabytes();
}
BENCHMARK(BM_PrintJobToCupsQueue)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
