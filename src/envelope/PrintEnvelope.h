#pragma once
// Prints envelopes on a printer or a PDF: one job holds every envelope, each
// on its own page, laid out by the same routine as the preview.
#include "envelope/EnvelopeLayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>

#include <functional>

class QPagedPaintDevice;

// Draws one envelope on the page the painter is on.
void RenderEnvelopePage(QPainter& painter, const QPagedPaintDevice& device,
                        const EnvelopeDefinition& definition, const EnvelopeContent& content,
                        const EnvelopeStyle& style, const QImage* logo);

// The paper in portrait and the way it is turned.
struct PageSetup {
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The definition's standard paper size by its number; a paper without one
// is the envelope itself. Without an orientation the page lies as the
// envelope does.
PageSetup StandardPageSetup(const EnvelopeDefinition& definition);

// One print job on a device: the painter begins with the first envelope,
// each further envelope starts a new page, and the job ends once. Positions
// are measured from the paper's edge: the device is given no margins.
class EnvelopePrintJob {
public:
    EnvelopePrintJob(QPagedPaintDevice& device, const EnvelopeDefinition& definition, const PageSetup& page);
    ~EnvelopePrintJob();
    EnvelopePrintJob(const EnvelopePrintJob&) = delete;
    EnvelopePrintJob& operator=(const EnvelopePrintJob&) = delete;

    // False when nothing could be drawn on the device.
    bool AddEnvelope(const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo);
    // A page drawn by the caller, on the same paper.
    using PageDrawing = std::function<void(QPainter&, const QPagedPaintDevice&)>;
    bool AddPage(const PageDrawing& draw);
    int Pages() const { return m_pages; }
    // Ends the job; false when it never began or the device refused to end it.
    bool Finish();

private:
    QPagedPaintDevice& m_device;
    const EnvelopeDefinition& m_definition;
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
};

// `copies` envelopes of one content as one job on the definition's standard
// paper. False when nothing could be drawn on the device.
bool PrintEnvelope(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                   const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo, int copies);

// The printable area's offset from the paper's top-left corner, in inches.
QPointF PrintableOffset(const QPagedPaintDevice& device);
