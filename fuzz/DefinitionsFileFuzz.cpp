// Envelope.def as another program or a damaged share may leave it: loading,
// the size list, the preview's geometry and the printer positions of every
// definition, and writing the list back.
#include "FuzzInput.h"
#include "definitions/Envelopes.h"
#include "envelope/EnvelopeLayout.h"
#include "envelope/PreviewGeometry.h"
#include "envelope/SizeList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnvelopeDefinitions list;
    list.LoadDefinitions(WriteInput("Envelope.def", data, size));
    (void)SizeListItems(list, true, "*");
    for (int n = 0; n <= list.Count(); ++n) {
        const EnvelopeDefinition& d = list.Entry(n);
        (void)d.Label();
        (void)SizePreview(d.EnvWidth, d.EnvHeight, 9000, 5000, QSize(120, 80));
        (void)PrinterPositions(d, LogoSettings{}, 0.25, 0.25);
        (void)PreviewPositions(d, LogoSettings{});
    }
    (void)list.FileContents();
    return 0;
}
