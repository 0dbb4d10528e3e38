#pragma once
// The paper sizes, paper sources and other settings a queue's PPD declares,
// in its own order and with its own keywords and display names: the keywords
// are the values its job options take.
#include "platform/Printers.h"

#include <cups/cups.h>

namespace platform {

struct PpdMedia {
    std::vector<PaperSize> sizes;
    std::vector<PaperSource> sources;
    QString defaultSize;
    QString defaultSource;
    std::vector<QueueOption> options; // the user-interface options besides paper and source
    QString error; // empty when the PPD was read or the queue has none
};

PpdMedia ReadPpdMedia(http_t* http, const QByteArray& queue);

} // namespace platform
