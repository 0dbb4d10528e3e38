#pragma once
// Sizes given in twips, in a widget's own pixels.
#include "platform/Twips.h"

#include <QWidget>

inline int TwipsToPixels(const QWidget& widget, double twips, Qt::Orientation orientation = Qt::Horizontal) {
    return twips::ToPixels(twips,
                           orientation == Qt::Horizontal ? widget.logicalDpiX() : widget.logicalDpiY());
}
