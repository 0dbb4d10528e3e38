// One print job of 10,000 #10 envelopes with the Intelligent Mail barcode
// (serial numbers from the shared counter) against the same job with POSTNET:
// numbered, drawn and written as the PDF a queue is sent.
#include "printing/EnvelopeDocument.h"
#include "printing/PrintJob.h"
#include "printing/SerialCounter.h"

#include <QIODevice>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class Sink : public QIODevice {
public:
    Sink() { open(WriteOnly | Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        written += size;
        return size;
    }

public:
    qint64 written = 0;
};

PrintRequest Request(BarcodeKind kind, int count, const QString& counter) {
    PrintRequest request;
    EnvelopeDefinition& d = request.definition;
    d.Name = "COM-10";
    d.Printer = "Envelopes";
    d.PaperSize = 20;
    d.Orientation = 2;
    d.EnvWidth = 9.5f;
    d.EnvHeight = 4.125f;
    d.RetX = d.RetY = 0.25f;
    d.MailX = 4;
    d.MailY = 2;
    request.job.ReturnText = "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345";
    request.job.MailList.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString zip =
            QString("%1-%2").arg(60000 + i % 9999, 5, 10, QChar('0')).arg(i % 10000, 4, 10, QChar('0'));
        request.job.MailList.push_back(AddressRecord::FromFields(
            {}, QString("Client %1\r\n%2 Oak Ave\r\nSpringfield, IL %3").arg(i).arg(100 + i).arg(zip), zip, {},
            {}));
    }
    request.style.fonts[0].name = request.style.fonts[1].name = request.style.fonts[2].name = "Liberation Sans";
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
        Sink sink;
        if (!WriteEnvelopeDocument(sink, document)) state.SkipWithError("the document was not written");
        bytes = sink.written;
    }
    state.counters["MiB_doc"] = double(bytes) / (1024 * 1024);
    state.SetLabel(state.range(0) == 0 ? "POSTNET" : "Intelligent Mail");
}
BENCHMARK(BM_PrintJobByBarcodeKind)->Args({0, 10000})->Args({1, 10000})->Unit(benchmark::kMillisecond);
