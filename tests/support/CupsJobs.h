#pragma once
// What the private cupsd of the tests recorded for a job.
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cups/cups.h>

#include <cstring>
#include <iterator>

struct JobAttributes {
    int state = 0;
    QString dump; // every attribute, for failure messages
    QString Value(const char* name) const {
        for (const QString& line : dump.split('\n'))
            if (line.startsWith(QLatin1String(name) + '=')) return line.mid(int(strlen(name)) + 1);
        return {};
    }
};

// The job's state and the attributes it was given, each named: CUPS keeps
// the queue's own options (InputSlot) beside the IPP ones.
inline JobAttributes ReadJob(int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri =
        QString("ipp://%1/jobs/%2").arg(qEnvironmentVariable("CUPS_SERVER")).arg(id).toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const char* names[] = {"job-state", "job-name",     "copies",   "media",
                           "media-col", "media-source", "InputSlot", "orientation-requested"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(names)),
                  nullptr, names);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    JobAttributes job;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a) || ippGetGroupTag(a) != IPP_TAG_JOB) continue;
        char value[1024];
        ippAttributeString(a, value, sizeof value);
        job.dump += QString("%1=%2\n").arg(ippGetName(a), QString::fromUtf8(value));
        if (QLatin1String(ippGetName(a)) == QLatin1String("job-state")) job.state = ippGetInteger(a, 0);
    }
    ippDelete(response);
    return job;
}

// The job once the server has finished with it, or as it stood when
// `timeoutMs` ran out; polled every `pollMs`.
inline JobAttributes WaitForJob(int id, int timeoutMs = 20000, int pollMs = 50) {
    QDeadlineTimer deadline(timeoutMs);
    JobAttributes job = ReadJob(id);
    while (job.state < IPP_JSTATE_CANCELED && !deadline.hasExpired()) {
        QThread::msleep(pollMs);
        job = ReadJob(id);
    }
    return job;
}

