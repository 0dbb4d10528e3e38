#pragma once
// Print queues held in memory, for model tests.
#include "platform/Printers.h"

#include <map>

class FakePrinters : public platform::Printers {
public:
    platform::PrintQueueList list;
    std::map<QString, platform::PrintQueueDetails> details; // by queue name

    platform::PrintQueueList Queues() const override { return list; }
    platform::PrintQueueDetails Details(const QString& queue) const override {
        auto found = details.find(queue);
        if (found != details.end()) return found->second;
        platform::PrintQueueDetails missing;
        missing.error = "There is no print queue named " + queue + ".";
        return missing;
    }
};
