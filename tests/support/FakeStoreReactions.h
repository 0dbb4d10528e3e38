#pragma once
// The address store's reactions as a model test sets them: every call is
// recorded, and failed file steps are answered from a script (nothing left:
// give up, as Cancel does).
#include "database/Database.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class FakeStoreReactions : public AddressStoreReactions {
public:
    struct FailedStep {
        int errorNumber;
        QString description;
        QString path;
    };
    struct TooLarge {
        QString path;
        qint64 bytes;
    };

    // Answers to failed steps, taken from the front: true tries again.
    std::deque<bool> retries;
    // Runs when a step fails, before the answer (as a user fixing the cause).
    std::function<void()> onFailedStep;

    std::vector<FailedStep> failedSteps;
    int conflicts = 0;
    std::vector<TooLarge> tooLarge;
    QStringList locksRefused;
    QStringList readOnlyFolders;

    bool RetryFileStep(int errorNumber, const QString& description, const QString& path) override {
        failedSteps.push_back({errorNumber, description, path});
        if (onFailedStep) onFailedStep();
        if (retries.empty()) return false;
        const bool retry = retries.front();
        retries.pop_front();
        return retry;
    }
    void ConflictFound() override { ++conflicts; }
    void DatabaseTooLarge(const QString& path, qint64 bytes) override { tooLarge.push_back({path, bytes}); }
    void LocksRefused(const QString& folder) override { locksRefused << folder; }
    void FolderReadOnly(const QString& folder) override { readOnlyFolders << folder; }
};
