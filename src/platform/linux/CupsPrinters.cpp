/*
 * Implements Printers over CUPS. Each call opens its own connection to the configured server.
 * Details combines the queue's PPD media from ReadPpdMedia with the copies and orientation choices
 * read from its IPP attributes.
 */
#include "platform/linux/CupsPrinters.h"

#include "platform/linux/CupsConnection.h"
#include "platform/linux/CupsJob.h"
#include "platform/linux/PpdMedia.h"

namespace platform {

namespace {

QString Option(const cups_dest_t& dest, const char* name) {
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// Copies and orientation are done by CUPS itself for the queues it drives,
// so they come from the queue's IPP attributes rather than its PPD.
void ReadJobChoices(http_t* http, cups_dest_t* dest, PrintQueueDetails& details) {
    CupsDestInfo info(cupsCopyDestInfo(http, dest));
    if (!info) return;
    // A copies range whose upper bound is above 1 means more than one copy can be printed; a
    // missing or non-range attribute leaves takesCopies as it was.
    ipp_attribute_t* copies = cupsFindDestSupported(http, dest, info.get(), "copies");
    if (copies && ippGetValueTag(copies) == IPP_TAG_RANGE) {
        int upper = 1;
        ippGetRange(copies, 0, &upper);
        details.takesCopies = upper > 1;
    }
    ipp_attribute_t* orientations = cupsFindDestSupported(http, dest, info.get(), "orientation-requested");
    // Either landscape value among the supported orientations is enough to offer the choice.
    for (int i = 0; i < ippGetCount(orientations); ++i) {
        const int value = ippGetInteger(orientations, i);
        if (value == IPP_ORIENT_LANDSCAPE || value == IPP_ORIENT_REVERSE_LANDSCAPE)
            details.choosesOrientation = true;
    }
}

} // namespace

PrintQueueList CupsPrinters::Queues() const {
    PrintQueueList list;
    CupsConnection http = ConnectToCups(m_server, list.error);
    if (!http) return list;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    // A server without queues answers "not found".
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        list.error = QString("The print queues cannot be listed: %1").arg(LastCupsError());
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance) continue; // lpoptions variants of a queue, not queues
        // Each queue is listed with its name, its IPP URI, its device URI and whether it is the
        // default.
        list.queues.push_back({QString::fromUtf8(dest.name), Option(dest, "printer-uri-supported"),
                               Option(dest, "device-uri"), dest.is_default != 0});
    }
    // cupsGetDests2 allocated the array, so it is freed once the strings have been copied into
    // QStrings.
    cupsFreeDests(count, dests);
    return list;
}

PrintQueueDetails CupsPrinters::Details(const QString& queue) const {
    PrintQueueDetails details;
    CupsConnection http = ConnectToCups(m_server, details.error);
    if (!http) return details;
    const QByteArray name = queue.toUtf8();
    CupsDest dest(cupsGetNamedDest(http.get(), name.constData(), nullptr));
    if (!dest) {
        details.error = QString("There is no print queue named %1.").arg(queue);
        return details;
    }
    PpdMedia media = ReadPpdMedia(http.get(), name);
    details.sizes = std::move(media.sizes);
    details.sources = std::move(media.sources);
    details.defaultSize = std::move(media.defaultSize);
    details.defaultSource = std::move(media.defaultSource);
    details.options = std::move(media.options);
    // A PPD error is passed on while the IPP choices are still read, so the details can be partial
    // with error set.
    details.error = media.error;
    ReadJobChoices(http.get(), dest.get(), details);
    return details;
}

StartedJob CupsPrinters::StartPdfJob(const QString& queue, const JobOptions& options) const {
    return StartCupsPdfJob(m_server, queue, options);
}

void CupsPrinters::CancelUnfinishedJobs(const QString& queue, const QString& title) const {
    CancelUnfinishedCupsJobs(m_server, queue, title);
}

} // namespace platform
