#include "PrintEnvelope.h"

#include "definitions/Envelopes.h"
#include "envelope/PainterSurface.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

void SetPaper(QPagedPaintDevice& device, const EnvelopeDefinition& d) {
    const QPageSize::PageSizeId id = QPageSize::id(d.PaperSize);
    if (d.PaperSize != 0 && id != QPageSize::Custom) device.setPageSize(QPageSize(id));
    device.setPageOrientation(d.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

QPointF PrintableOffset(const QPagedPaintDevice& device) {
    const QPageLayout layout = device.pageLayout();
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    return paint.topLeft();
}

bool PrintEnvelope(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                   const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo, int copies,
                   const std::function<void()>& beforePage) {
    SetPaper(device, definition);
    if (beforePage) beforePage();
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0) {
            SetPaper(device, definition);
            if (beforePage) beforePage();
            device.newPage();
        }
        const QPointF offset = PrintableOffset(device);
        const EnvelopePositions at = PrinterPositions(definition, style.logo, offset.x(), offset.y());
        PainterSurface page(painter, device.logicalDpiX(), device.logicalDpiY(), 1);
        DrawEnvelope(page, EnvelopeTarget::Printer, 1, at, content, style, logo);
    }
    painter.end();
    return true;
}
