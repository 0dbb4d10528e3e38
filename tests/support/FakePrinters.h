#pragma once
// Print queues held in memory, for model tests.
#include "platform/Printers.h"

#include <map>
#include <vector>

class FakePrinters : public platform::Printers {
public:
    platform::PrintQueueList list;
    std::map<QString, platform::PrintQueueDetails> details;         // by queue name
    mutable std::vector<std::pair<QString, platform::PdfJob>> jobs; // queue, job; each takes the next number

    platform::PrintQueueList Queues() const override { return list; }
    platform::PrintQueueDetails Details(const QString& queue) const override {
        auto found = details.find(queue);
        if (found != details.end()) return found->second;
        platform::PrintQueueDetails missing;
        missing.error = "There is no print queue named " + queue + ".";
        return missing;
    }
    platform::SubmittedJob SubmitPdfJob(const QString& queue, const platform::PdfJob& job) const override {
        if (!details.count(queue)) return {0, "There is no print queue named " + queue + "."};
        jobs.emplace_back(queue, job);
        return {int(jobs.size()), {}};
    }
};
