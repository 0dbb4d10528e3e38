/*
 * Prints envelopes on a paged device such as a printer or PDF writer. StandardPageSetup picks
 * paper and orientation from the definition. EnvelopePrintJob applies them with zero margins,
 * opens the painter on the first page and starts a new page for each later one. RenderEnvelopePage
 * draws each page, offsetting the printer positions by the device's printable area and drawing
 * through a PainterSurface whose unit is the inch. PrintEnvelope runs the whole job for a given
 * number of copies.
 */
#include "envelope/PrintEnvelope.h"

#include "definitions/Envelopes.h"
#include "envelope/PainterSurface.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

#include <algorithm>

QPointF PrintableOffset(const QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    // The paint rectangle's top-left, in inches, is the distance from the paper's corner to the
    // printable area.
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    return paint.topLeft();
}

void RenderEnvelopePage(QPainter& painter, const QPagedPaintDevice& device,
                        const EnvelopeDefinition& definition, const EnvelopeContent& content,
                        const EnvelopeStyle& style, const QImage* logo) {
    const QPointF offset = PrintableOffset(device);
    const EnvelopePositions at = PrinterPositions(definition, style.logo, offset.x(), offset.y());
    // A unitsPerInch of 1 makes the surface's units inches, the unit of the offset passed to
    // PrinterPositions.
    PainterSurface page(painter, device.logicalDpiX(), device.logicalDpiY(), 1);
    DrawEnvelope(page, EnvelopeTarget::Printer, 1, at, content, style, logo);
}

PageSetup StandardPageSetup(const EnvelopeDefinition& definition) {
    PageSetup page;
    // A definition that sets no orientation is turned the way its envelope lies.
    const bool landscape = definition.Orientation == 2 ||
                           (definition.Orientation != 1 && definition.EnvWidth > definition.EnvHeight);
    page.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // QPageSize::id with an int reads the value as a Windows paper number. 0 or an unknown number
    // falls through to the envelope's own size.
    const QPageSize::PageSizeId id = QPageSize::id(definition.PaperSize);
    if (definition.PaperSize != 0 && id != QPageSize::Custom)
        page.paper = QPageSize(id);
    else if (definition.HasUsableGeometry())
        page.paper = QPageSize(QSizeF(std::min(definition.EnvWidth, definition.EnvHeight),
                                      std::max(definition.EnvWidth, definition.EnvHeight)),
                               QPageSize::Inch, {}, QPageSize::ExactMatch);
    else
        page.paper = QPageSize(QPageSize::Letter);
    return page;
}

EnvelopePrintJob::EnvelopePrintJob(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                                   const PageSetup& page)
    : m_device(device), m_definition(definition) {
    // Zero margins are requested; PrintableOffset then reads whatever printable area the device
    // reports.
    m_device.setPageLayout(QPageLayout(page.paper, page.orientation, QMarginsF()));
}

EnvelopePrintJob::~EnvelopePrintJob() {
    // A job dropped without calling Finish still ends the painter.
    if (m_painter.isActive()) m_painter.end();
}

bool EnvelopePrintJob::AddEnvelope(const EnvelopeContent& content, const EnvelopeStyle& style,
                                   const QImage* logo) {
    return AddPage([&](QPainter& painter, const QPagedPaintDevice& device) {
        RenderEnvelopePage(painter, device, m_definition, content, style, logo);
    });
}

bool EnvelopePrintJob::AddPage(const PageDrawing& draw) {
    // After one failure, every later page is refused.
    if (m_failed) return false;
    // The first page is the one begin opens, so newPage is called only from the second envelope
    // on.
    if (m_pages == 0) {
        if (!m_painter.begin(&m_device)) {
            m_failed = true;
            return false;
        }
        // A logo keeps every pixel; the PDF writer would store it as a JPEG.
        m_painter.setRenderHint(QPainter::LosslessImageRendering);
    } else if (!m_device.newPage()) {
        m_failed = true;
        return false;
    }
    draw(m_painter, m_device);
    ++m_pages;
    return true;
}

bool EnvelopePrintJob::Finish() {
    if (!m_painter.isActive()) return false;
    // Success needs both a successful end() and no earlier failure. A job with no pages returns
    // false, because its painter never became active.
    return m_painter.end() && !m_failed;
}

bool PrintEnvelope(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                   const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo, int copies) {
    EnvelopePrintJob job(device, definition, StandardPageSetup(definition));
    for (int copy = 0; copy < copies; ++copy)
        if (!job.AddEnvelope(content, style, logo)) return false;
    // With no copies nothing is begun and Finish returns false; the copies <= 0 test turns that
    // case into success.
    return job.Finish() || copies <= 0;
}
