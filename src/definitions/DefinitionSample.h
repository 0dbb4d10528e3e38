#pragma once
// What an envelope definition puts where on its paper: the envelope's
// outline, the stamp box and sample addresses, drawn to scale by the
// editor's preview and at full size by its test envelope.
#include "definitions/DefinitionRules.h"

#include <QMarginsF>
#include <QSizeF>

class QPainter;

struct DefinitionSample {
    QSizeF paper; // inches, as fed
    double height = 0, width = 0, horzAdj = 0, vertAdj = 0;
    AddressPosition returnAt{0, 0};
    AddressPosition mailAt{0, 0};
    // What the printer cannot print on, from the paper's edges (none: all 0).
    QMarginsF unprintable;
};

// `pixelsPerInch`: the painter's device pixels per paper inch; `fontDpi`:
// the device's own resolution for font sizes. The ruler marks every eighth
// of an inch from the paper's edge along the envelope's top and left edges,
// with each whole inch numbered. A thin dashed line shows where the
// printable area ends, when the paper has unprintable edges.
void DrawDefinitionSample(QPainter& painter, const DefinitionSample& sample, double pixelsPerInch,
                          double fontDpi, bool withRuler);
