// One print job of N #10 envelopes (return address, mailing address with
// POSTNET) alone in its process, so that the process's peak memory is this
// job's and nothing else's: through "Print to PDF File", or handed to the
// spool as a queue takes it (a sink that keeps only its length).
//
//   tolvane_one_print_job ENVELOPES [pdf|spool] [--default-allocator] [--keep FILE]
//
// Prints one line: the envelopes, the CPU seconds of the job itself, the
// process's peak resident memory, and how far it rose during the job. The
// selection of addresses is made before the job, as the composer holds it.
// Without --default-allocator the allocator is set up as main() does;
// --keep writes the PDF to FILE and leaves it there.
#include "ProcessUsage.h"
#include "PrintBenchMailing.h"
#include "platform/linux/AllocatorTuning.h"
#include "printing/EnvelopeDocument.h"
#include "printing/PrintJob.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>


#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The job as PrintJob hands it to a queue; false when it was not written.
bool Spool(const PrintRequest& request, qint64& bytes) {
    const EnvelopePages envelopes(request.job);
    const EnvelopeDocument document{request.definition, StandardPageSetup(request.definition), envelopes, 1,
                                    request.style, nullptr};
    bench::SpoolSink sink;
    const bool written = WriteEnvelopeDocument(sink, document);
    bytes = sink.written;
    return written;
}

} // namespace

int main(int argc, char** argv) {
    const int envelopes = argc > 1 ? atoi(argv[1]) : 0;
    bool spool = false, defaultAllocator = false, known = envelopes > 0;
    const char* keep = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = argv[++i];
        else if (strcmp(argv[i], "spool") == 0)
            spool = true;
        else if (strcmp(argv[i], "--default-allocator") == 0)
            defaultAllocator = true;
        else if (strcmp(argv[i], "pdf") != 0)
            known = false;
    }
    if (!known) {
        fprintf(stderr, "usage: %s ENVELOPES [pdf|spool] [--default-allocator] [--keep FILE]\n", argv[0]);
        return 2;
    }
    if (!defaultAllocator) platform::KeepLargeBuffersBetweenPages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = keep ? QString::fromLocal8Bit(keep) : dir.path() + "/envelopes.pdf";

    const PrintRequest request = bench::MailingRequest(envelopes);
    const double peakBefore = StatusMegabytes("VmHWM");
    ResetPeakRss();
    const double rssBefore = StatusMegabytes("VmRSS");
    const double cpuBefore = CpuSeconds();
    QString error;
    qint64 bytes = 0;
    if (spool ? !Spool(request, bytes) : !PrintToPdfFile(pdf, request, &error)) {
        fprintf(stderr, "the document was not written: %s\n", qPrintable(error));
        return 1;
    }
    if (!spool) bytes = QFileInfo(pdf).size();
    const double cpu = CpuSeconds() - cpuBefore;
    const double jobPeak = StatusMegabytes("VmHWM");
    const double peak = std::max(peakBefore, jobPeak);
    printf("envelopes %d  job_cpu_s %.3f  peak_MiB %.1f  job_growth_MiB %.1f  pdf_MiB %.1f\n", envelopes, cpu, peak,
           jobPeak - rssBefore, double(bytes) / (1024 * 1024));
    return 0;
}
