#pragma once
// The mailing every print benchmark prints: a COM-10 envelope fed landscape,
// one return address, and `count` mailing entries with ZIP+4 barcodes.
#include "printing/PrintJob.h"
#include "support/TestDefinitions.h"

#include <QIODevice>

namespace bench {

inline EnvelopeDefinition Com10() {
    // The tests' COM-10 on the "Envelopes" queue, with its paper, source and feed.
    EnvelopeDefinition d = TestDefinition("COM-10", "Envelopes");
    d.PaperSize = 20;
    d.PaperSource = 5;
    d.Orientation = 2;
    return d;
}

inline EnvelopeJob Mailing(int count) {
    EnvelopeJob job;
    job.ReturnText = "Acme Tax Service\r\n1 Main St\r\nAnytown, ST 12345";
    job.MailList.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString zip =
            QString("%1-%2").arg(60000 + i % 9999, 5, 10, QChar('0')).arg(i % 10000, 4, 10, QChar('0'));
        job.MailList.push_back(AddressRecord::FromFields(
            {}, QString("Client %1\r\n%2 Oak Ave\r\nSpringfield, IL %3").arg(i).arg(100 + i).arg(zip), zip, {},
            {}));
    }
    return job;
}

inline EnvelopeStyle Style() {
    EnvelopeStyle style;
    style.fonts[0].name = style.fonts[1].name = style.fonts[2].name = "Liberation Sans";
    return style;
}

inline PrintRequest MailingRequest(int count) {
    PrintRequest request;
    request.definition = Com10();
    request.job = Mailing(count);
    request.style = Style();
    return request;
}

// Takes the document as a queue would and keeps only its length.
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

} // namespace bench
