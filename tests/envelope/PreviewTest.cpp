/*
 * Shows a preview with a stamp image and checks which tooltip appears where the pointer rests: on
 * the stamp only the stamp's line, and elsewhere the envelope tip, which also carries that line.
 */
#include "envelope/screens/EnvelopePreview.h"
#include "envelope/PreviewGeometry.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The pointer moves to a place of the preview and rests there.
QString TipAfterResting(EnvelopePreview& preview, QPoint at) {
    const QPoint global = preview.mapToGlobal(at);
    // The move is sent before the ToolTip help event, in the order a resting pointer produces
    // them.
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &move);
    QHelpEvent rest(QEvent::ToolTip, at, global);
    QApplication::sendEvent(&preview, &rest);
    return QToolTip::text();
}

} // namespace

TEST(EnvelopePreview, StampHasItsOwnTip) {
    EnvelopePreview preview;
    QImage stamp(100, 120, QImage::Format_RGB32);
    stamp.fill(Qt::red);
    preview.SetGeometry(SizePreview(9.5, 4.125, 9000, 5000, stamp.size()));
    preview.SetStamp(stamp);
    preview.show();
    const QRectF onStamp = preview.StampPixels();
    const QString envelopeTip = "Double-click or right-click envelope to select from list of sizes\r\n\r\n"
                                "Double-click stamp to clear all envelope fields";
    const QString stampTip = "Double-click stamp to clear all envelope fields";
    const struct {
        QPoint at;
        QString tip;
    } places[] = {
        {onStamp.center().toPoint(), stampTip},
        {QPoint(10, 10), envelopeTip},
        {(onStamp.topLeft() + QPointF(1, 1)).toPoint(), stampTip},
        {(onStamp.bottomLeft() + QPointF(1, 3)).toPoint(), envelopeTip},
    };
    // A point just inside the stamp's corner and one three pixels below the stamp test both sides
    // of its edge.
    for (const auto& place : places)
        EXPECT_EQ(TipAfterResting(preview, place.at), place.tip) << place.at.x() << "," << place.at.y();
    // Hides the shown tip so it does not remain after this test.
    QToolTip::hideText();
}
