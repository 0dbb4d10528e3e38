#pragma once
// What the screens show for the address store: the Retry/Cancel prompt of a
// failed file step (Cancel ends the program), the beep of a conflict, the
// notices of a file too large to load and of a folder without locks, and the
// messages of compaction.
#include "database/Database.h"

namespace platform {
struct Services;
}

class PromptingStoreReactions : public AddressStoreReactions {
public:
    explicit PromptingStoreReactions(const platform::Services& services) : m_services(services) {}
    // Retry/Cancel prompt: true = Retry; Cancel ends the program through
    // ShutDown and gives false.
    bool RetryFileStep(int errorNumber, const QString& description, const QString& path) override;
    void ConflictFound() override;
    void DatabaseTooLarge(const QString& path, qint64 bytes) override;
    void LocksRefused(const QString& folder) override;
    void FolderReadOnly(const QString& folder) override;

private:
    const platform::Services& m_services;
};

// The text of the Retry/Cancel prompt for a failed step on `path`, with what
// the user can do about it when there is more to say.
QString FileErrorPromptText(int errorNumber, const QString& description, const QString& path,
                            const QString& advice = {});

// Compacts the address file, asking again while others use it, and reports
// the outcome.
void CompactWithMessages(AddressStore& store, const platform::Services& services);
