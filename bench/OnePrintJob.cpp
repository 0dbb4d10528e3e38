// One print job of N #10 envelopes (return address, mailing address with
// POSTNET) through "Print to PDF File", alone in its process, so that the
// process's peak memory is this job's and nothing else's.
//
//   tolvane_one_print_job ENVELOPES [--default-allocator]
//
// Prints one line: the envelopes, the CPU seconds of the job itself, the
// process's peak resident memory, and how far it rose during the job. The
// selection of addresses is made before the job, as the composer holds it.
// Without --default-allocator the allocator is set up as main() does.
#include "PeakMemory.h"
#include "platform/linux/AllocatorTuning.h"
#include "printing/PrintJob.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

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

PrintRequest Mailing(int count) {
    PrintRequest request;
    request.definition = Com10();
    request.style.fonts[0].name = request.style.fonts[1].name = request.style.fonts[2].name = "Liberation Sans";
    request.job.ReturnText = "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345";
    request.job.MailList.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString zip =
            QString("%1-%2").arg(60000 + i % 9999, 5, 10, QChar('0')).arg(i % 10000, 4, 10, QChar('0'));
        request.job.MailList.push_back(AddressRecord::FromFields(
            {}, QString("Client %1\r\n%2 Oak Ave\r\nSpringfield, IL %3").arg(i).arg(100 + i).arg(zip), zip, {},
            {}));
    }
    return request;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// VmRSS or VmHWM of this process, in MiB.
double StatusMegabytes(const char* key) {
    double kilobytes = 0;
    if (FILE* f = fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t keyLength = strlen(key);
        while (fgets(line, sizeof line, f))
            if (strncmp(line, key, keyLength) == 0 && sscanf(line + keyLength, ": %lf kB", &kilobytes) == 1) break;
        fclose(f);
    }
    return kilobytes / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    const int envelopes = argc > 1 ? atoi(argv[1]) : 0;
    const bool defaultAllocator = argc > 2 && strcmp(argv[2], "--default-allocator") == 0;
    if (envelopes <= 0) {
        fprintf(stderr, "usage: %s ENVELOPES [--default-allocator]\n", argv[0]);
        return 2;
    }
    if (!defaultAllocator) platform::KeepLargeBuffersBetweenPages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/envelopes.pdf";

    const PrintRequest request = Mailing(envelopes);
    const double peakBefore = StatusMegabytes("VmHWM");
    ResetPeakRss();
    const double rssBefore = StatusMegabytes("VmRSS");
    const double cpuBefore = CpuSeconds();
    QString error;
    if (!PrintToPdfFile(pdf, request, &error)) {
        fprintf(stderr, "the PDF file was not written: %s\n", qPrintable(error));
        return 1;
    }
    const double cpu = CpuSeconds() - cpuBefore;
    const double jobPeak = StatusMegabytes("VmHWM");
    const double peak = std::max(peakBefore, jobPeak);
    printf("envelopes %d  job_cpu_s %.3f  peak_MiB %.1f  job_growth_MiB %.1f  pdf_MiB %.1f\n", envelopes, cpu, peak,
           jobPeak - rssBefore, double(QFileInfo(pdf).size()) / (1024 * 1024));
    return 0;
}
