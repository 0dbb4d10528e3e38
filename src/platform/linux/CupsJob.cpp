/*
 * Starts a PDF job on a CUPS queue and hands back a write-only QIODevice that streams the document
 * body to the server. StartCupsPdfJob connects, finds the queue, gathers the options, creates the
 * job and opens its single document. CupsPdfJob then owns that connection: it gathers small writes
 * into 64 KB chunks and sends large ones directly. Unless Finish succeeds, the job is cancelled
 * when it is destroyed. CancelUnfinishedCupsJobs separately cancels this user's jobs with a given
 * title that are still receiving their document.
 */
#include "platform/linux/CupsJob.h"

#include "platform/linux/CupsConnection.h"

#include <QUrl>

#include <cstring>

namespace platform {

namespace {

// Both the device the document is drawn into and the job handle; its connection sits in the middle
// of Send-Document, so nothing else may use it until Finish.
class CupsPdfJob : public QIODevice, public QueueJob {
public:
    CupsPdfJob(QString server, QString queue, CupsConnection http, CupsDest dest, CupsDestInfo info, int id)
        : m_server(std::move(server)), m_queue(std::move(queue)), m_http(std::move(http)),
          m_dest(std::move(dest)), m_info(std::move(info)), m_id(id) {
        m_buffer.reserve(kBufferSize);
        // Opened Unbuffered, so every write reaches writeData at once and the only buffering is
        // this class's own.
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    ~CupsPdfJob() override {
        // Only a successful Finish sets m_finished, so any other end, including a failed Finish,
        // cancels the job.
        if (m_finished) return;
        // The connection is midway through the document: close it, then
        // cancel on a fresh one so the queue does not wait for the rest.
        m_http.reset();
        QString error;
        if (CupsConnection http = ConnectToCups(m_server, error))
            cupsCancelDestJob(http.get(), m_dest.get(), m_id);
    }

    QIODevice& Document() override { return *this; }

    SubmittedJob Finish() override {
        SubmittedJob submitted{m_id, {}};
        const bool flushed = Flush();
        // Finishing reads the server's answer, which is also how a failed
        // write comes to light.
        const ipp_status_t finished = cupsFinishDestDocument(m_http.get(), m_dest.get(), m_info.get());
        if (!flushed || m_failed || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
            submitted.error = QString("%1 did not take the document: %2").arg(m_queue, LastCupsError());
            // An id of 0 tells the caller no job was submitted, while m_id still names the job for
            // the destructor to cancel.
            submitted.id = 0;
            return submitted; // the destructor cancels what arrived
        }
        m_finished = true;
        close();
        return submitted;
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override {
        if (m_failed || m_finished) return -1;
        // A write that would overflow the buffer flushes it first: 60 KB buffered plus a 10 KB
        // write sends the 60 KB, then buffers the 10 KB. A write of 64 KB or more goes straight to
        // the server.
        if (m_buffer.size() + size > kBufferSize && !Flush()) return -1;
        if (size >= kBufferSize) {
            if (!Send(data, size)) return -1;
        } else {
            m_buffer.append(data, size);
        }
        return size;
    }

private:
    static constexpr qint64 kBufferSize = 64 * 1024;

    bool Flush() {
        if (m_buffer.isEmpty()) return !m_failed;
        const bool sent = Send(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return sent;
    }

    bool Send(const char* data, qint64 size) {
        // Any answer but HTTP_STATUS_CONTINUE means the server stopped taking the body; m_failed
        // then makes every later write and Flush fail.
        if (cupsWriteRequestData(m_http.get(), data, size_t(size)) != HTTP_STATUS_CONTINUE) {
            m_failed = true;
            setErrorString(LastCupsError());
        }
        return !m_failed;
    }

    QString m_server;
    QString m_queue;
    CupsConnection m_http;
    CupsDest m_dest;
    CupsDestInfo m_info;
    int m_id;
    QByteArray m_buffer;
    bool m_failed = false;
    bool m_finished = false;
};

// Returns the new option count, which each call must pass to the next.
int AddOption(const char* name, const QString& value, int count, cups_option_t** options) {
    return cupsAddOption(name, value.toUtf8().constData(), count, options);
}

} // namespace

StartedJob StartCupsPdfJob(const QString& server, const QString& queue, const JobOptions& job) {
    StartedJob started;
    CupsConnection http = ConnectToCups(server, started.error);
    if (!http) return started;
    const QByteArray name = queue.toUtf8();
    CupsDest dest(cupsGetNamedDest(http.get(), name.constData(), nullptr));
    if (!dest) {
        started.error = QString("There is no print queue named %1.").arg(queue);
        return started;
    }
    CupsDestInfo info(cupsCopyDestInfo(http.get(), dest.get()));

    // Saved preferences first, so the definition's own paper and source win.
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [option, value] : job.settings)
        count = AddOption(option.toUtf8().constData(), value, count, &options);
    if (!job.paper.isEmpty()) count = AddOption("media", job.paper, count, &options);
    if (!job.source.isEmpty()) count = AddOption("InputSlot", job.source, count, &options);
    // Orientation is always sent, portrait unless landscape is asked for; copies are sent only
    // above one.
    count = cupsAddIntegerOption("orientation-requested",
                                 job.orientation == Orientation::Landscape ? IPP_ORIENT_LANDSCAPE
                                                                           : IPP_ORIENT_PORTRAIT,
                                 count, &options);
    if (job.copies > 1) count = cupsAddIntegerOption("copies", job.copies, count, &options);

    int id = 0;
    const QByteArray title = job.title.toUtf8();
    const ipp_status_t created =
        cupsCreateDestJob(http.get(), dest.get(), info.get(), &id, title.constData(), count, options);
    cupsFreeOptions(count, options);
    // Statuses above IPP_STATUS_OK_EVENTS_COMPLETE are failures, and an id of 0 also means no job
    // exists.
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || id == 0) {
        started.error = QString("%1 did not take the job: %2").arg(queue, LastCupsError());
        return started;
    }
    // One PDF document, marked as the last (final argument 1); its body follows through the
    // returned device.
    if (cupsStartDestDocument(http.get(), dest.get(), info.get(), id, title.constData(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE) {
        started.error = QString("%1 did not take the document: %2").arg(queue, LastCupsError());
        // The job exists but has no document, so it is cancelled rather than left waiting in the
        // queue.
        cupsCancelDestJob(http.get(), dest.get(), id);
        return started;
    }
    started.id = id;
    started.job = std::make_unique<CupsPdfJob>(server, queue, std::move(http), std::move(dest),
                                               std::move(info), id);
    return started;
}

void CancelUnfinishedCupsJobs(const QString& server, const QString& queue, const QString& title) {
    QString error;
    CupsConnection http = ConnectToCups(server, error);
    if (!http) return;
    const QByteArray uri = QString("ipp://localhost/printers/%1")
                               .arg(QString::fromLatin1(QUrl::toPercentEncoding(queue)))
                               .toUtf8();
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // Asks only for this user's jobs that are not completed, and only for the four attributes the
    // loop reads.
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    const char* wanted[] = {"job-id", "job-name", "job-originating-user-name", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
                  nullptr, wanted);
    // cupsDoRequest frees the request; with no answer, nothing is cancelled.
    ipp_t* response = cupsDoRequest(http.get(), request, "/");
    if (!response) return;

    struct Job {
        int id = 0;
        bool ours = false;
        bool incoming = false;
        bool mine = false;
    };
    std::vector<Job> jobs;
    const QByteArray user = QByteArray(cupsUser());
    Job current;
    bool inJob = false;
    // Each job in the response is a run of job-group attributes; an attribute with no name or
    // another group tag ends the job being gathered.
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const char* attribute = ippGetName(a);
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !attribute) {
            if (inJob) jobs.push_back(current);
            current = {};
            inJob = false;
            continue;
        }
        inJob = true;
        if (!strcmp(attribute, "job-id"))
            current.id = ippGetInteger(a, 0);
        else if (!strcmp(attribute, "job-name"))
            current.ours = QString::fromUtf8(ippGetString(a, 0, nullptr)) == title;
        else if (!strcmp(attribute, "job-originating-user-name"))
            current.mine = user == ippGetString(a, 0, nullptr);
        else if (!strcmp(attribute, "job-state-reasons"))
            for (int i = 0; i < ippGetCount(a); ++i)
                if (!strcmp(ippGetString(a, i, nullptr), "job-incoming")) current.incoming = true;
    }
    if (inJob) jobs.push_back(current);
    ippDelete(response);
    // A job is cancelled only when it has an id, carries exactly this title, belongs to this user
    // and is still receiving its document (job-incoming).
    for (const Job& job : jobs)
        if (job.id > 0 && job.ours && job.mine && job.incoming)
            cupsCancelJob2(http.get(), queue.toUtf8().constData(), job.id, 0);
}

} // namespace platform
