/*
 * Stands in for the platform's print queues in tests. Queues and their details are set directly,
 * and StartPdfJob records a job and hands back a device that appends each write to that job's
 * document. Finish marks the job done. Job numbers are positions in jobs counted from one, so a
 * test can look up a job's options and document by its number.
 */
#pragma once
// Print queues held in memory, for model tests: jobs are kept whole with the
// options they were given.
#include "platform/Printers.h"

#include <QBuffer>

#include <map>
#include <vector>

class FakePrinters : public platform::Printers {
public:
    struct Job {
        QString queue;
        platform::JobOptions options;
        QByteArray pdf;
        bool finished = false;
    };

    platform::PrintQueueList list;
    std::map<QString, platform::PrintQueueDetails> details; // by queue name
    // Mutable because the const overrides record jobs and cancellations.
    mutable std::vector<Job> jobs;                           // each takes the next number
    mutable std::vector<std::pair<QString, QString>> cancelled; // queue, title
    // A negative value accepts everything. Otherwise, any write that would make a job's document
    // longer than this fails.
    qint64 refuseAfterBytes = -1;                            // the queue stops taking the document

    platform::PrintQueueList Queues() const override { return list; }
    platform::PrintQueueDetails Details(const QString& queue) const override {
        auto found = details.find(queue);
        if (found != details.end()) return found->second;
        platform::PrintQueueDetails missing;
        missing.error = "There is no print queue named " + queue + ".";
        return missing;
    }
    platform::StartedJob StartPdfJob(const QString& queue, const platform::JobOptions& options) const override {
        // An unknown queue records no job, so job numbers stay in step with the positions in jobs.
        if (!details.count(queue)) return {nullptr, 0, "There is no print queue named " + queue + "."};
        jobs.push_back({queue, options, {}, false});
        const int id = int(jobs.size());
        return {std::make_unique<HeldJob>(*this, id), id, {}};
    }
    void CancelUnfinishedJobs(const QString& queue, const QString& title) const override {
        cancelled.emplace_back(queue, title);
    }

private:
    class HeldJob : public QIODevice, public platform::QueueJob {
    public:
        HeldJob(const FakePrinters& owner, int id) : m_owner(owner), m_id(id) { open(WriteOnly); }
        QIODevice& Document() override { return *this; }
        platform::SubmittedJob Finish() override {
            // The job is found again by index instead of being held by reference, because later
            // push_back calls may move the jobs.
            m_owner.jobs[size_t(m_id - 1)].finished = true;
            return {m_id, {}};
        }

    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* data, qint64 size) override {
            QByteArray& pdf = m_owner.jobs[size_t(m_id - 1)].pdf;
            if (m_owner.refuseAfterBytes >= 0 && pdf.size() + size > m_owner.refuseAfterBytes) {
                setErrorString("The printer stopped taking the document.");
                return -1;
            }
            pdf.append(data, size);
            return size;
        }

    private:
        // The FakePrinters must outlive every job device it hands out.
        const FakePrinters& m_owner;
        int m_id;
    };
};
