#include "CupsPrinters.h"

#include "CupsConnection.h"
#include "PpdMedia.h"

namespace platform {

namespace {

QString Option(const cups_dest_t& dest, const char* name) {
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

// Copies and orientation are done by CUPS itself for the queues it drives,
// so they come from the queue's IPP attributes rather than its PPD.
void ReadJobChoices(http_t* http, cups_dest_t* dest, PrintQueueDetails& details) {
    std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cupsCopyDestInfo(http, dest));
    if (!info) return;
    ipp_attribute_t* copies = cupsFindDestSupported(http, dest, info.get(), "copies");
    if (copies && ippGetValueTag(copies) == IPP_TAG_RANGE) {
        int upper = 1;
        ippGetRange(copies, 0, &upper);
        details.takesCopies = upper > 1;
    }
    ipp_attribute_t* orientations = cupsFindDestSupported(http, dest, info.get(), "orientation-requested");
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
        list.queues.push_back({QString::fromUtf8(dest.name), Option(dest, "printer-uri-supported"),
                               Option(dest, "device-uri"), dest.is_default != 0});
    }
    cupsFreeDests(count, dests);
    return list;
}

PrintQueueDetails CupsPrinters::Details(const QString& queue) const {
    PrintQueueDetails details;
    CupsConnection http = ConnectToCups(m_server, details.error);
    if (!http) return details;
    const QByteArray name = queue.toUtf8();
    std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(http.get(), name.constData(), nullptr));
    if (!dest) {
        details.error = QString("There is no print queue named %1.").arg(queue);
        return details;
    }
    PpdMedia media = ReadPpdMedia(http.get(), name);
    details.sizes = std::move(media.sizes);
    details.sources = std::move(media.sources);
    details.error = media.error;
    ReadJobChoices(http.get(), dest.get(), details);
    return details;
}

SubmittedJob CupsPrinters::SubmitPdfJob(const QString& queue, const PdfJob& job) const {
    SubmittedJob submitted;
    CupsConnection http = ConnectToCups(m_server, submitted.error);
    if (!http) return submitted;
    const QByteArray name = queue.toUtf8();
    std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(http.get(), name.constData(), nullptr));
    if (!dest) {
        submitted.error = QString("There is no print queue named %1.").arg(queue);
        return submitted;
    }
    std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cupsCopyDestInfo(http.get(), dest.get()));

    cups_option_t* options = nullptr;
    int count = 0;
    if (!job.paper.isEmpty()) count = cupsAddOption("media", job.paper.toUtf8().constData(), count, &options);
    if (!job.source.isEmpty())
        count = cupsAddOption("InputSlot", job.source.toUtf8().constData(), count, &options);
    if (job.copies > 1) count = cupsAddIntegerOption("copies", job.copies, count, &options);
    const QByteArray title = job.title.toUtf8();
    const ipp_status_t created = cupsCreateDestJob(http.get(), dest.get(), info.get(), &submitted.id,
                                                   title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || submitted.id == 0) {
        submitted.id = 0;
        submitted.error = QString("%1 did not take the job: %2").arg(queue, LastCupsError());
        return submitted;
    }

    bool sent = cupsStartDestDocument(http.get(), dest.get(), info.get(), submitted.id, title.constData(),
                                      CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(http.get(), job.pdf.constData(), size_t(job.pdf.size())) ==
                       HTTP_STATUS_CONTINUE;
    // Finishing reads the server's answer, which is also how a failed start
    // or write comes to light.
    const ipp_status_t finished = cupsFinishDestDocument(http.get(), dest.get(), info.get());
    if (!sent || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        submitted.error = QString("%1 did not take the document: %2").arg(queue, LastCupsError());
        cupsCancelDestJob(http.get(), dest.get(), submitted.id);
        submitted.id = 0;
    }
    return submitted;
}

} // namespace platform
