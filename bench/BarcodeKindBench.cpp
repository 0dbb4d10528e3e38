// One print job of 10,000 #10 envelopes with the Intelligent Mail barcode
// (serial numbers from the shared counter) against the same job with POSTNET:
// numbered, drawn and written as the PDF a queue is sent.
#include "PrintBenchMailing.h"
#include "address/ImbCode.h"
#include "printing/EnvelopeDocument.h"
#include "printing/PrintJob.h"
#include "printing/SerialCounter.h"

#include <QIODevice>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

PrintRequest Request(BarcodeKind kind, int count, const QString& counter) {
    PrintRequest request = bench::MailingRequest(count);
    request.definition.PaperSource = 0;
    request.style.barcodeKind = kind;
    request.imb = {{"00", "270", "123456", ""}, true, false};
    request.serialCounter = counter;
    return request;
}

} // namespace

// Argument 0: POSTNET, 1: Intelligent Mail.
static void BM_PrintJobByBarcodeKind(benchmark::State& state) {
    QTemporaryDir dir;
    const PrintRequest request = Request(BarcodeKindOf(int(state.range(0))), int(state.range(1)),
                                         dir.filePath(kSerialCounterName));
    qint64 bytes = 0;
    for (auto _ : state) {
        EnvelopePages envelopes(request.job);
        const int copies = 1;
        if (!NumberEnvelopes(request, envelopes, copies).isEmpty()) state.SkipWithError("not numbered");
        const EnvelopeDocument document{request.definition, StandardPageSetup(request.definition), envelopes, copies,
                                        request.style, nullptr};
        bench::SpoolSink sink;
        if (!WriteEnvelopeDocument(sink, document)) state.SkipWithError("the document was not written");
        bytes = sink.written;
    }
    state.counters["MiB_doc"] = double(bytes) / (1024 * 1024);
    state.SetLabel(state.range(0) == 0 ? "POSTNET" : "Intelligent Mail");
}
BENCHMARK(BM_PrintJobByBarcodeKind)->Args({0, 10000})->Args({1, 10000})->Unit(benchmark::kMillisecond);

// The encoding alone, through libzint, of as many different codes as the job
// above numbers (each envelope its own serial and routing code): the part of
// the Intelligent Mail job's extra time that no drawing or writing can save.
static void BM_ImbEncodingThroughLibzint(benchmark::State& state) {
    const int count = int(state.range(0));
    std::vector<std::pair<QString, QString>> codes;
    for (int i = 0; i < count; ++i)
        codes.emplace_back(QString("00270123456%1").arg(i, 9, 10, QChar('0')),
                           QString("%1%2").arg(60000 + i % 9999, 5, 10, QChar('0')).arg(i % 10000, 4, 10, QChar('0')));
    qint64 encoded = 0;
    for (auto _ : state) {
        encoded = 0;
        for (const auto& [tracking, routing] : codes) encoded += imb::BarStates(tracking, routing).size() == imb::kBars;
    }
    if (encoded != count) state.SkipWithError("a code was not encoded");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ImbEncodingThroughLibzint)->Arg(10000)->Unit(benchmark::kMillisecond);
