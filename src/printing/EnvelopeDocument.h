#pragma once
// The envelopes of a print job as one PDF document, written to a device page
// by page, so a job of any length needs the memory of one page.
#include "envelope/Composer.h"
#include "envelope/ImbSettings.h"
#include "envelope/PrintEnvelope.h"

#include <QIODevice>

#include <optional>

// The envelopes in print order: each return entry with each mailing entry.
// A locked side gives its tagged entries, an unlocked one its box; a typed
// tagline goes on every envelope, otherwise each entry brings its own.
// An envelope's texts are made when it is asked for, not kept for the job.
class EnvelopePages {
public:
    // The job must outlive the pages.
    explicit EnvelopePages(const EnvelopeJob& job);
    size_t size() const { return m_returns * m_mailings; }
    EnvelopeContent operator[](size_t index) const;

    // Every envelope carries the settings' tracking code; with a first serial
    // number each page, each of an envelope's `copies` its own, takes the next.
    void SetTracking(const ImbSettings& imb, std::optional<qint64> firstSerial, int copies);
    bool NumbersEachCopy() const { return m_firstSerial.has_value(); }
    // The tracking code of one copy of an envelope.
    imb::TrackingCode Tracking(size_t index, int copy) const;

private:
    const EnvelopeJob& m_job;
    QString m_typedTagline;
    size_t m_returns, m_mailings;
    std::optional<ImbSettings> m_imb;
    std::optional<qint64> m_firstSerial;
    int m_copies = 1;
};

struct EnvelopeDocument {
    const EnvelopeDefinition& definition;
    PageSetup page;
    const EnvelopePages& envelopes;
    int copies = 1; // pages drawn for each envelope
    const EnvelopeStyle& style;
    const QImage* logo = nullptr;
    EnvelopePrintJob::PageDrawing drawPage = {}; // set: draws each page instead of the envelope
};

// False when the device refused part of it; the pages written so far are
// then no whole document.
bool WriteEnvelopeDocument(QIODevice& out, const EnvelopeDocument& document);
