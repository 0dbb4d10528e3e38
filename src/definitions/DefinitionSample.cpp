/*
 * Draws a preview of an envelope definition on any QPainter, turning inches into device pixels
 * with ppi. It draws a red outline, a grey stamp box, grey sample return and mailing text, an
 * optional ruler in eighths, and a dashed rectangle for the unprintable margins. Font sizes are
 * scaled by ppi / fontDpi so text keeps its inch size on devices of any resolution. Everything
 * except the margin rectangle is shifted by horzAdj and vertAdj; that rectangle is measured from
 * the paper's edges. save and restore hand the painter back unchanged.
 */
#include "definitions/DefinitionSample.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kSampleGrey(176, 176, 176);
const QColor kStampGrey(208, 208, 208);

void DrawLines(QPainter& painter, const QStringList& lines, QPointF at, double points, double pixelsPerInch,
               double fontDpi) {
    QFont font("Arial");
    // The font is sized for a device at fontDpi. For example, 12 pt at ppi 300 and fontDpi 96
    // becomes 37.5 pt, which is 50 pixels, and 50 pixels at 300 ppi is 1/6 inch, or 12 pt.
    font.setPointSizeF(points * pixelsPerInch / fontDpi);
    painter.setFont(font);
    // Metrics are taken against the painter's device so ascent and height are in that device's
    // pixels.
    const QFontMetricsF metrics(font, painter.device());
    // The first baseline sits one ascent below `at`, so `at` is the top of the text, not its
    // baseline.
    QPointF line(at.x() * pixelsPerInch, at.y() * pixelsPerInch + metrics.ascent());
    for (const QString& text : lines) {
        painter.drawText(line, text);
        line.ry() += metrics.height();
    }
}

// Tick positions are absolute inches from the page origin, not from the envelope's edge. The first
// tick is the first eighth at or after horzAdj: with horzAdj 0.3, ceil(2.4) = 3, so it falls at
// 0.375.
void DrawRuler(QPainter& painter, const DefinitionSample& s, double ppi, double fontDpi) {
    painter.setPen(QPen(Qt::black, 0));
    QFont font("Arial");
    font.setPointSizeF(7 * ppi / fontDpi);
    painter.setFont(font);
    const double right = s.horzAdj + s.width, bottom = s.vertAdj + s.height;
    for (int eighth = int(std::ceil(s.horzAdj * 8)); eighth <= int(right * 8); ++eighth) {
        // Whole inches get 0.25 in ticks, half inches 0.15 in, and other eighths 0.08 in.
        const double x = eighth / 8.0, length = eighth % 8 == 0 ? 0.25 : eighth % 4 == 0 ? 0.15 : 0.08;
        painter.drawLine(QPointF(x * ppi, s.vertAdj * ppi), QPointF(x * ppi, (s.vertAdj + length) * ppi));
        // Labels are whole-inch numbers; 0 is skipped.
        if (eighth % 8 == 0 && eighth > 0)
            painter.drawText(QPointF((x + 0.03) * ppi, (s.vertAdj + 0.25) * ppi), QString::number(eighth / 8));
    }
    // The same scheme down the left edge, with labels set 0.3 in to the right of the edge.
    for (int eighth = int(std::ceil(s.vertAdj * 8)); eighth <= int(bottom * 8); ++eighth) {
        const double y = eighth / 8.0, length = eighth % 8 == 0 ? 0.25 : eighth % 4 == 0 ? 0.15 : 0.08;
        painter.drawLine(QPointF(s.horzAdj * ppi, y * ppi), QPointF((s.horzAdj + length) * ppi, y * ppi));
        if (eighth % 8 == 0 && eighth > 0)
            painter.drawText(QPointF((s.horzAdj + 0.3) * ppi, (y + 0.03) * ppi), QString::number(eighth / 8));
    }
}

} // namespace

void DrawDefinitionSample(QPainter& painter, const DefinitionSample& s, double ppi, double fontDpi,
                          bool withRuler) {
    painter.save();
    // The outline stops three quarters of a pixel short, so its right and
    // bottom edges fall inside the envelope.
    const QRectF envelope(QPointF(s.horzAdj * ppi, s.vertAdj * ppi),
                          QPointF((s.horzAdj + s.width) * ppi - 0.75, (s.vertAdj + s.height) * ppi - 0.75));
    painter.setPen(QPen(Qt::red, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(envelope);
    const double right = s.horzAdj + s.width, top = s.vertAdj;
    // The stamp box is 0.65 in wide and 0.9 in tall, 0.3 in from the right edge and 0.25 in below
    // the top.
    painter.fillRect(QRectF(QPointF((right - 0.95) * ppi, (top + 0.25) * ppi),
                            QPointF((right - 0.3) * ppi, (top + 1.15) * ppi)),
                     kStampGrey);
    // A plain colour pen, so the text below is drawn in the sample grey.
    painter.setPen(kSampleGrey);
    DrawLines(painter, {"SAMPLE RETURN ADDRESS", "123 MAIN STREET NORTH", "ANYTOWN, US 12345"},
              {s.horzAdj + s.returnAt.x, s.vertAdj + s.returnAt.y}, 12, ppi, fontDpi);
    // The bar line is drawn as text in the mailing address font.
    DrawLines(painter,
              {"SAMPLE MAILING ADDRESS", "PO BOX 12345", "SOMECITY, US 54321-2345",
               "| | | | | | | | | | | | | | | | |"},
              {s.horzAdj + s.mailAt.x, s.vertAdj + s.mailAt.y}, 14, ppi, fontDpi);
    if (withRuler) DrawRuler(painter, s, ppi, fontDpi);
    // All-zero margins count as null, so no rectangle is drawn.
    if (!s.unprintable.isNull()) {
        // A pen of one screen pixel at any resolution: a cosmetic pen draws
        // solid in a PDF.
        painter.setPen(QPen(Qt::darkGray, std::max(1.0, ppi / 96), Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        const QMarginsF& m = s.unprintable;
        // Starts at the paper's origin without horzAdj or vertAdj, because the margins belong to
        // the paper, not the envelope.
        painter.drawRect(QRectF(QPointF(m.left() * ppi, m.top() * ppi),
                                QPointF((s.paper.width() - m.right()) * ppi, (s.paper.height() - m.bottom()) * ppi)));
    }
    painter.restore();
}
