#pragma once
// Prints envelopes on a printer or a PDF: one job holds every envelope, each
// on its own page, laid out by the same routine as the preview.
#include "envelope/EnvelopeLayout.h"

#include <QPainter>

#include <functional>

class QPagedPaintDevice;

// Draws one envelope on the page the painter is on.
void RenderEnvelopePage(QPainter& painter, const QPagedPaintDevice& device,
                        const EnvelopeDefinition& definition, const EnvelopeContent& content,
                        const EnvelopeStyle& style, const QImage* logo);

// One print job on a device: the painter begins with the first envelope,
// each further envelope starts a new page, and the job ends once. Every page
// gets the definition's paper size and orientation (refusals are ignored);
// `beforePage` may set what only a real printer knows (its source).
class EnvelopePrintJob {
public:
    EnvelopePrintJob(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                     std::function<void()> beforePage = {});
    ~EnvelopePrintJob();
    EnvelopePrintJob(const EnvelopePrintJob&) = delete;
    EnvelopePrintJob& operator=(const EnvelopePrintJob&) = delete;

    // False when nothing could be drawn on the device.
    bool AddEnvelope(const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo);
    int Pages() const { return m_pages; }
    // Ends the job; false when it never began or the device refused to end it.
    bool Finish();

private:
    void SetPaper();

    QPagedPaintDevice& m_device;
    const EnvelopeDefinition& m_definition;
    std::function<void()> m_beforePage;
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
};

// `copies` envelopes of one content as one job. False when nothing could be
// drawn on the device.
bool PrintEnvelope(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                   const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo, int copies,
                   const std::function<void()>& beforePage = {});

// The printable area's offset from the paper's top-left corner, in inches.
QPointF PrintableOffset(const QPagedPaintDevice& device);
