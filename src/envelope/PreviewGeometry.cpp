/*
 * Works out the preview: the envelope size scaled to fit the room, in twips, and a stamp box in
 * its top-right corner shaped by the stamp picture's proportions.
 */
#include "envelope/PreviewGeometry.h"

#include "definitions/Envelopes.h"
#include "platform/Twips.h"

#include <algorithm>
#include <cmath>

PreviewGeometry SizePreview(double envWidth, double envHeight, double roomWidth, double roomHeight,
                            QSize stampPicture) {
    PreviewGeometry g;
    const auto usable = [](double inches) {
        return inches >= EnvelopeDefinition::kMinInches && inches <= EnvelopeDefinition::kMaxInches;
    };
    // A size outside the definition limits, including 0, leaves the 9 × 6 default.
    if (usable(envWidth) && usable(envHeight)) {
        g.envWidth = envWidth;
        g.envHeight = envHeight;
    }
    // The smaller ratio makes the whole envelope fit: a room of 8640 × 5760 twips (6 × 4 in) for a
    // 9 × 6 envelope gives 2/3.
    const double scale =
        std::min(twips::ToInches(roomWidth) / g.envWidth, twips::ToInches(roomHeight) / g.envHeight);
    // A negative or non-finite scale becomes 0, which gives an empty preview.
    g.scale = std::isfinite(scale) ? std::max(0.0, scale) : 0.0;
    g.size = QSizeF(g.envWidth * twips::kPerInch * g.scale, g.envHeight * twips::kPerInch * g.scale);
    // The stamp fits a square of one inch, keeping its proportions, a quarter
    // inch from the top and right edges.
    const double inch = twips::kPerInch * g.scale;
    QSizeF stamp(inch, inch);
    // A taller picture keeps the full inch of height and narrows, and a wider one keeps the full
    // width: 200 × 100 px gives a box one inch wide and half an inch high. A picture with no
    // usable size leaves a square.
    if (stampPicture.width() > 0 && stampPicture.height() > 0) {
        if (stampPicture.height() >= stampPicture.width())
            stamp.setWidth(inch * stampPicture.width() / stampPicture.height());
        else
            stamp.setHeight(inch * stampPicture.height() / stampPicture.width());
    }
    g.stamp = QRectF(QPointF(g.size.width() - 0.25 * inch - stamp.width(), 0.25 * inch), stamp);
    return g;
}
