#pragma once
// Prints envelopes: one per page on a printer or a PDF, laid out by the same
// routine as the preview.
#include "envelope/EnvelopeLayout.h"

#include <functional>

class QPagedPaintDevice;

// Draws `copies` envelopes, each on its own page, setting the definition's
// paper size and orientation at the start of every page (refusals are
// ignored). `beforePage` may set what only a real printer knows (its source).
// False when nothing could be drawn on the device.
bool PrintEnvelope(QPagedPaintDevice& device, const EnvelopeDefinition& definition,
                   const EnvelopeContent& content, const EnvelopeStyle& style, const QImage* logo, int copies,
                   const std::function<void()>& beforePage = {});

// The printable area's offset from the paper's top-left corner, in inches.
QPointF PrintableOffset(const QPagedPaintDevice& device);
