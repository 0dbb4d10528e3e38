#include "printing/EnvelopeDocument.h"

#include <QPdfWriter>

namespace {

struct SideEntry {
    QString address;
    QString barcode;
    QString tagline;
};

// Box texts are taken as typed, never through a record's fixed fields.
std::vector<SideEntry> SideEntries(const std::vector<AddressRecord>& tagged, const QString& address,
                                   const QString& barcode, const QString& tagline) {
    std::vector<SideEntry> entries;
    if (tagged.empty()) {
        entries.push_back({address, barcode, tagline});
        return entries;
    }
    entries.reserve(tagged.size());
    for (const AddressRecord& record : tagged)
        entries.push_back({record.FullAddress(), record.PostnetBarcode(), record.EnvelopeTagline()});
    return entries;
}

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

std::vector<EnvelopeContent> EnvelopePages(const EnvelopeJob& job) {
    const auto returns = SideEntries(job.ReturnList, job.ReturnText, {}, {});
    const auto mailings = SideEntries(job.MailList, job.MailText, job.BarcodeText, job.Tagline);
    const QString typedTagline = job.Tagline.trimmed();
    std::vector<EnvelopeContent> pages;
    pages.reserve(returns.size() * mailings.size());
    for (const SideEntry& from : returns)
        for (const SideEntry& to : mailings) {
            EnvelopeContent page;
            page.returnText = from.address.trimmed();
            page.mailText = to.address.trimmed();
            page.barcodeText = to.barcode.trimmed();
            page.tagline = typedTagline.isEmpty() ? to.tagline.trimmed() : typedTagline;
            pages.push_back(std::move(page));
        }
    return pages;
}

bool WriteEnvelopeDocument(QIODevice& out, const EnvelopeDocument& document) {
    CheckedOutput checked(out);
    QPdfWriter writer(&checked);
    writer.setCreator("Tolvane");
    EnvelopePrintJob job(writer, document.definition, document.page);
    for (const EnvelopeContent& envelope : document.envelopes)
        for (int copy = 0; copy < document.copies; ++copy) {
            const bool drawn = document.drawPage ? job.AddPage(document.drawPage)
                                                 : job.AddEnvelope(envelope, document.style, document.logo);
            if (!drawn || checked.failed()) return false;
        }
    return job.Finish() && !checked.failed();
}
