#include "PrintEnvelope.h"

#include "definitions/Envelopes.h"
#include "envelope/PainterSurface.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

QPointF PrintableOffset(const QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    return paint.topLeft();
}

void RenderEnvelopePage(QPainter& painter, const QPagedPaintDevice& device,
                        const EnvelopeDefinition& definition, const EnvelopeContent& content,
                        const EnvelopeStyle& style, const QImage* logo) {
    const QPointF offset = PrintableOffset(device);
    const EnvelopePositions at = PrinterPositions(definition, style.logo, offset.x(), offset.y());
    PainterSurface page(painter, device.logicalDpiX(), device.logicalDpiY(), 1);
    DrawEnvelope(page, EnvelopeTarget::Printer, 1, at, content, style, logo);
}

EnvelopePrintJob::EnvelopePrintJob(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                                   std::function<void()> beforePage)
    : m_device(device), m_definition(definition), m_beforePage(std::move(beforePage)) {}

EnvelopePrintJob::~EnvelopePrintJob() {
    if (m_painter.isActive()) m_painter.end();
}

void EnvelopePrintJob::SetPaper() {
    const QPageSize::PageSizeId id = QPageSize::id(m_definition.PaperSize);
    if (m_definition.PaperSize != 0 && id != QPageSize::Custom) m_device.setPageSize(QPageSize(id));
    m_device.setPageOrientation(m_definition.Orientation == 2 ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    if (m_beforePage) m_beforePage();
}

bool EnvelopePrintJob::AddEnvelope(const EnvelopeContent& content, const EnvelopeStyle& style,
                                   const QImage* logo) {
    if (m_failed) return false;
    SetPaper();
    if (m_pages == 0) {
        // The painter begins on the first page, so its paper is set before.
        if (!m_painter.begin(&m_device)) {
            m_failed = true;
            return false;
        }
    } else if (!m_device.newPage()) {
        m_failed = true;
        return false;
    }
    RenderEnvelopePage(m_painter, m_device, m_definition, content, style, logo);
    ++m_pages;
    return true;
}

bool EnvelopePrintJob::Finish() {
    if (!m_painter.isActive()) return false;
    return m_painter.end() && !m_failed;
}

bool PrintEnvelope(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                   const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo, int copies,
                   const std::function<void()>& beforePage) {
    EnvelopePrintJob job(device, definition, beforePage);
    for (int copy = 0; copy < copies; ++copy)
        if (!job.AddEnvelope(content, style, logo)) return false;
    return job.Finish() || copies <= 0;
}
