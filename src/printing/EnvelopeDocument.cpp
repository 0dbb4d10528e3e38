#include "printing/EnvelopeDocument.h"

#include "pdf/PdfDocument.h"
#include "printing/PdfPageSurface.h"

#include <QBuffer>
#include <QPdfWriter>

namespace {

// The resolution the pages are drawn at: the PDF writer's, so the bars and
// the text land on the same device pixels whichever writes the document.
constexpr int kPixelsPerInch = 1200;

size_t EntryCount(const std::vector<AddressRecord>& tagged) { return tagged.empty() ? 1 : tagged.size(); }

// The PDF writer does not look at what its device answers, so a refused
// write is noted here and the rest of the document is not sent.
class CheckedOutput : public QIODevice {
public:
    explicit CheckedOutput(QIODevice& target) : m_target(target) { open(WriteOnly | Unbuffered); }
    bool failed() const { return m_failed; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (!m_failed && m_target.write(data, size) != size) m_failed = true;
        return m_failed ? -1 : size;
    }

private:
    QIODevice& m_target;
    bool m_failed = false;
};

} // namespace

EnvelopePages::EnvelopePages(const EnvelopeJob& job)
    : m_job(job), m_typedTagline(job.Tagline.trimmed()), m_returns(EntryCount(job.ReturnList)),
      m_mailings(EntryCount(job.MailList)) {}

EnvelopeContent EnvelopePages::operator[](size_t index) const {
    const size_t from = index / m_mailings, to = index % m_mailings;
    EnvelopeContent page;
    // Box texts are taken as typed, never through a record's fixed fields.
    page.returnText =
        (m_job.ReturnList.empty() ? m_job.ReturnText : m_job.ReturnList[from].FullAddress()).trimmed();
    QString ownTagline;
    if (m_job.MailList.empty()) {
        page.mailText = m_job.MailText.trimmed();
        page.barcodeText = m_job.BarcodeText.trimmed();
        ownTagline = m_job.Tagline;
    } else {
        const AddressRecord& record = m_job.MailList[to];
        page.mailText = record.FullAddress().trimmed();
        page.barcodeText = record.PostnetBarcode().trimmed();
        ownTagline = record.EnvelopeTagline();
    }
    page.tagline = m_typedTagline.isEmpty() ? ownTagline.trimmed() : m_typedTagline;
    if (m_imb) page.tracking = Tracking(index, 0);
    return page;
}

void EnvelopePages::SetTracking(const ImbSettings& imb, std::optional<qint64> firstSerial, int copies) {
    m_imb = imb;
    m_firstSerial = firstSerial;
    m_copies = std::max(1, copies);
}

imb::TrackingCode EnvelopePages::Tracking(size_t index, int copy) const {
    if (!m_imb) return {};
    if (!m_firstSerial) return m_imb->code;
    return TrackingCodeWithSerial(*m_imb, *m_firstSerial + qint64(index) * m_copies + copy);
}

namespace {

// Every page in print order: each envelope `copies` times, each copy with its
// own tracking code when the counter numbers them. Stops at the first page
// `addPage` refuses.
bool AddEveryPage(const EnvelopeDocument& document, const std::function<bool(const EnvelopeContent&)>& addPage) {
    for (size_t index = 0; index < document.envelopes.size(); ++index) {
        EnvelopeContent envelope = document.drawPage ? EnvelopeContent{} : document.envelopes[index];
        for (int copy = 0; copy < document.copies; ++copy) {
            if (copy > 0 && !document.drawPage && document.envelopes.NumbersEachCopy())
                envelope.tracking = document.envelopes.Tracking(index, copy);
            if (!addPage(envelope)) return false;
        }
    }
    return true;
}

// The program's own writer: each page's text is set in the embedded faces,
// what repeats from page to page is laid out once.
class OwnPdf {
public:
    OwnPdf(QIODevice& out, const EnvelopeDocument& document)
        : m_document(document),
          m_pdf(out, QPageLayout(document.page.paper, document.page.orientation, QMarginsF()).fullRectPoints().size(),
                kPixelsPerInch, "Tolvane"),
          m_text(m_pdf.Fonts(), kPixelsPerInch),
          m_at(PrinterPositions(document.definition, document.style.logo, 0, 0)) {}

    bool AddEnvelope(const EnvelopeContent& envelope) {
        {
            PdfPageSurface page(m_pdf, m_text, kPixelsPerInch);
            DrawEnvelope(page, EnvelopeTarget::Printer, 1, m_at, envelope, m_document.style, m_document.logo);
        }
        m_pdf.EndPage();
        m_text.NextPage();
        return !m_pdf.Failed();
    }
    bool Finish() { return m_pdf.Finish(); }
    bool NeedsQtsWriter() const { return m_text.NeedsQtsWriter(); }

private:
    const EnvelopeDocument& m_document;
    pdf::Document m_pdf;
    PdfPageText m_text;
    EnvelopePositions m_at;
};

// Whether the own writer can set the envelope's text in embedded faces as
// Qt's would: a face it cannot embed (not TrueType) would leave text that
// cannot be selected, and a style the face lacks Qt makes up; such a
// document goes to Qt's writer. Every page uses the job's fonts, so the
// first page tells.
bool EmbedsTheFonts(const EnvelopeDocument& document) {
    if (document.drawPage || document.envelopes.size() == 0) return false;
    QBuffer scratch;
    scratch.open(QIODevice::WriteOnly);
    OwnPdf probe(scratch, document);
    return probe.AddEnvelope(document.envelopes[0]) && !probe.NeedsQtsWriter();
}

bool WriteWithQt(QIODevice& out, const EnvelopeDocument& document) {
    CheckedOutput checked(out);
    QPdfWriter writer(&checked);
    writer.setCreator("Tolvane");
    EnvelopePrintJob job(writer, document.definition, document.page);
    const bool added = AddEveryPage(document, [&](const EnvelopeContent& envelope) {
        const bool drawn = document.drawPage ? job.AddPage(document.drawPage)
                                             : job.AddEnvelope(envelope, document.style, document.logo);
        return drawn && !checked.failed();
    });
    return added && job.Finish() && !checked.failed();
}

} // namespace

bool WriteEnvelopeDocument(QIODevice& out, const EnvelopeDocument& document) {
    if (!EmbedsTheFonts(document)) return WriteWithQt(out, document);
    OwnPdf pdf(out, document);
    return AddEveryPage(document, [&](const EnvelopeContent& envelope) { return pdf.AddEnvelope(envelope); }) &&
           pdf.Finish();
}
