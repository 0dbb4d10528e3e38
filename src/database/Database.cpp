/*
 * Implements the address store on the shared record file. Every operation opens the file, does one
 * step and closes it, and any failed step is retried until the reactions give up. Once
 * LoadAllRecords has filled the in-memory table, Written keeps it matching what this store writes
 * or appends. Writes by record number first check that a DatabaseGuard is open on the same path. A
 * write that grows the file, and every append, runs under the file's append guard. CompactDatabase
 * takes the file exclusively, so it cannot run while any guard is open, and it clears the table
 * because record numbers change.
 */
#include "database/Database.h"

#include "app/DataFiles.h"
#include "platform/AnsiCodec.h"
#include "platform/FileErrors.h"

#include <QFileInfo>

#include <cerrno>
#include <new>
#include <optional>

using platform::FileAccess;
using platform::OpenResult;
using platform::SharedFile;
using platform::ShareMode;

namespace {

// Records are numbered from 1, so record n starts at byte (n - 1) * kSize.
constexpr qint64 kSize = AddressRecord::kSize;
// Saving one entry takes milliseconds; a record lock held longer than this
// belongs to a workstation that hangs, and the save fails rather than wait.
constexpr int kRecordLockWaitMs = 10000;

// Runs one compaction step until it succeeds or the user gives up.
bool CompactionStep(const std::function<bool()>& retryWhileShared, const std::function<bool()>& step) {
    // Unlike Step, the retry question carries no error number; the caller's callback alone decides
    // whether to try again.
    while (!step())
        if (!retryWhileShared()) return false;
    return true;
}

} // namespace

AddressStore::AddressStore(const DataFiles& files, AddressStoreReactions& reactions)
    : m_files(files), m_reactions(reactions) {}

QString AddressStore::AddressFilePath() const { return m_files.LocalAddressFile(); }

void AddressStore::PutLoadedRecord(int n, const AddressRecord& record) {
    // Gaps are filled with deleted records: with entries 0 to 2 and n = 5, the table grows to 6
    // entries and entries 3 and 4 are deleted.
    if (m_records.size() <= size_t(n)) m_records.resize(size_t(n) + 1, AddressRecord::Deleted());
    m_records[size_t(n)] = record;
}

void AddressStore::ClearLoadedRecords() {
    // Entry 0 stays, so LoadedRecords is never empty; m_loaded = false stops Written from updating
    // the table.
    m_records.assign(1, AddressRecord::BlankLines());
    m_loaded = false;
}

void AddressStore::Written(int n, const AddressRecord& record) {
    if (m_loaded) PutLoadedRecord(n, record);
}

bool AddressStore::Step(SharedFile& file, const std::function<bool()>& step) {
    // There is no retry limit; the loop ends only when the step succeeds or the reactions answer
    // false.
    while (!step()) {
        if (!m_reactions.RetryFileStep(platform::FileErrorNumber(file.errorNumber()), file.errorString(),
                                       AddressFilePath()))
            return false;
    }
    return true;
}

bool AddressStore::OpenForStep(SharedFile& file, FileAccess access, bool create) {
    const bool opened = Step(file, [&] {
        SharedFile::Options options;
        options.create = create;
        options.shareLike = AddressFileBeside(AddressFilePath());
        return file.open(AddressFilePath(), access, ShareMode::DenyNone, options) == OpenResult::Opened;
    });
    // Only a successful open is checked, and each of the two warnings is given at most once per
    // store.
    if (opened) NoteLocks(file);
    return opened;
}

void AddressStore::NoteLocks(const SharedFile& file) {
    if (file.readOnlyReason() == EROFS && !m_toldReadOnly) {
        m_toldReadOnly = true;
        m_reactions.FolderReadOnly(m_files.folder());
    }
    if (!file.locksRefused() || m_toldLocksRefused) return;
    m_toldLocksRefused = true;
    m_reactions.LocksRefused(m_files.folder());
}

qint64 AddressStore::FileLength() const {
    const QFileInfo info(AddressFilePath());
    // Measured by path rather than by an open handle; a missing file counts as length 0.
    return info.exists() ? info.size() : 0;
}

// Writes record n on an open handle, first filling any slots past the end
// with deleted records.
bool AddressStore::WriteOn(SharedFile& file, int n, const AddressRecord& record) {
    qint64 length = 0;
    if (!Step(file, [&] { return (length = file.size()) >= 0; })) return false;
    // For example, a file of 2 records and n = 5 gives first = 3, so records 3 to 5 are written as
    // deleted and record 5 is then overwritten. A partial tail of 2.5 records also gives first =
    // 3, and its stray bytes are overwritten.
    if (length < n * kSize) {
        const qint64 first = length / kSize + 1;
        std::vector<AddressRecord> fill(size_t(n - first + 1), AddressRecord::Deleted());
        if (!Step(file, [&] {
                return file.writeAt((first - 1) * kSize, fill.front().bytes.data(),
                                    qint64(fill.size()) * kSize);
            }))
            return false;
    }
    return Step(file, [&] { return file.writeAt((n - 1) * kSize, record.bytes.data(), kSize); });
}

bool AddressStore::Loadable(qint64 bytes, qint64 adding) {
    // `adding` lets AppendRecord check the size the file would reach after one more record.
    if (bytes + adding <= kMaxFileBytes) return true;
    m_reactions.DatabaseTooLarge(AddressFilePath(), bytes);
    return false;
}

bool AddressStore::LoadAllRecords() {
    SharedFile file;
    if (!OpenForStep(file, FileAccess::Read)) return false;
    qint64 length = 0;
    if (!Step(file, [&] { return (length = file.size()) >= 0; })) return false;
    if (!Loadable(length)) {
        ClearLoadedRecords();
        return false;
    }
    // A partial trailing record is dropped by the division. The extra slot holds entry 0.
    const qint64 count = length / kSize;
    m_records.clear();
    // The old table is released before the new one is allocated, so two tables never have to fit
    // in memory at once.
    m_records.shrink_to_fit();
    try {
        m_records.resize(size_t(count) + 1);
    } catch (const std::bad_alloc&) {
        ClearLoadedRecords();
        m_reactions.DatabaseTooLarge(AddressFilePath(), length);
        return false;
    }
    // The single read fills m_records[1] onwards in one go. This relies on the records lying back
    // to back in the vector, kSize bytes each.
    if (count > 0 && !Step(file, [&] { return file.readAt(0, m_records[1].bytes.data(), count * kSize); })) {
        ClearLoadedRecords();
        return false;
    }
    file.close();
    // The resize left entry 0 default-built, so it is set back to the blank-lines entry.
    m_records[0] = AddressRecord::BlankLines();
    m_loaded = true;
    return true;
}

bool AddressStore::ReadRecord(int n, AddressRecord& record) {
    // A missing file is a failed step (the folder went away), not a short one:
    // the open below reports it.
    if (n < 1 || (QFileInfo::exists(AddressFilePath()) && FileLength() < n * kSize)) {
        // A number past the end still succeeds, with a default record: with a file of 3 records, n
        // = 4 lands here.
        record = AddressRecord();
        return true;
    }
    SharedFile file;
    if (!OpenForStep(file, FileAccess::Read, false)) return false;
    return Step(file, [&] { return file.readAt((n - 1) * kSize, record.bytes.data(), kSize); });
}

bool AddressStore::WriteRecord(const DatabaseGuard& guard, int n, const AddressRecord& record) {
    // The guard is checked before the n < 1 shortcut, so without a guard even a no-op write
    // reports false.
    if (!guard.Guards(*this)) return false;
    if (n < 1) return true;
    SharedFile file;
    if (!OpenForStep(file, FileAccess::Write)) return false;
    bool written = false;
    // Growing the file is serialised with appends on other workstations.
    if (FileLength() < n * kSize) {
        SharedFile::AppendGuard guard(file);
        written = WriteOn(file, n, record);
    } else {
        written = WriteOn(file, n, record);
    }
    if (written) Written(n, record);
    return written;
}

int AddressStore::AppendRecord(const QString& displayName, const QString& fullAddress,
                               const QString& postnetBarcode, const QString& envelopeTagline,
                               const QString& categories) {
    return AppendRecord(
        AddressRecord::FromFields(displayName, fullAddress, postnetBarcode, envelopeTagline, categories));
}

int AddressStore::AppendRecord(const AddressRecord& record) {
    SharedFile file;
    if (!OpenForStep(file, FileAccess::Write)) return 0;
    // Measuring and writing happen under one lock, so two workstations
    // appending at the same moment never pick the same slot.
    SharedFile::AppendGuard guard(file);
    qint64 length = 0;
    if (!Step(file, [&] { return (length = file.size()) >= 0; })) return 0;
    if (!Loadable(length, kSize)) return 0;
    // For example, a length of 3 records gives n = 4, and so does a length of 3.5 records, because
    // WriteOn overwrites the partial tail.
    const int n = int(length / kSize) + 1;
    if (!WriteOn(file, n, record)) return 0;
    Written(n, record);
    return n;
}

bool SameRecord(const AddressRecord& a, const AddressRecord& b, bool ignoreCase) {
    // Without ignoreCase, every byte counts, padding included. With it, the whole record is
    // decoded and upper-cased before comparing.
    if (!ignoreCase) return a.bytes == b.bytes;
    const auto text = [](const AddressRecord& r) {
        return platform::FromAnsi(r.bytes.data(), AddressRecord::kSize).toUpper();
    };
    return text(a) == text(b);
}

WriteOutcome AddressStore::WriteRecordChecked(const DatabaseGuard& guard, int n, const AddressRecord& before,
                                              const AddressRecord& mine, ConflictChooser& chooser) {
    if (!guard.Guards(*this)) return WriteOutcome::Cancelled;
    if (n < 1) return WriteOutcome::Written;
    // `expected` starts as the caller's `before` and afterwards becomes the version last shown to
    // the user.
    AddressRecord expected = before;
    for (;;) {
        SharedFile file;
        if (!OpenForStep(file, FileAccess::Write)) return WriteOutcome::Cancelled;
        AddressRecord inFile;
        {
            // Re-reading, comparing and writing under one lock of the record,
            // so that another workstation's save cannot land in between.
            std::optional<SharedFile::RangeLock> lock;
            if (!Step(file, [&] {
                    // Dropping the previous attempt first keeps a retry from stacking a second
                    // lock request on the same range.
                    lock.reset();
                    lock.emplace(file, (n - 1) * kSize, kSize, kRecordLockWaitMs,
                                 QStringLiteral("The entry is being saved by another user."));
                    return lock->outcome() != SharedFile::RangeLock::Failed;
                }))
                return WriteOutcome::Cancelled;
            qint64 length = 0;
            if (!Step(file, [&] { return (length = file.size()) >= 0; })) return WriteOutcome::Cancelled;
            // When the file is too short to hold record n, inFile stays default-built, so it
            // matches only a `before` equal to a default record.
            if (length >= n * kSize &&
                !Step(file, [&] { return file.readAt((n - 1) * kSize, inFile.bytes.data(), kSize); }))
                return WriteOutcome::Cancelled;
            if (SameRecord(inFile, expected, false)) {
                bool written = false;
                // Growing the file is serialised with appends on other workstations.
                if (length < n * kSize) {
                    SharedFile::AppendGuard append(file);
                    written = WriteOn(file, n, mine);
                } else {
                    written = WriteOn(file, n, mine);
                }
                if (!written) return WriteOutcome::Cancelled;
                Written(n, mine);
                return WriteOutcome::Written;
            }
        }
        // The user is asked with the record unlocked; keeping theirs writes
        // only over the version they were shown.
        file.close();
        m_reactions.ConflictFound();
        if (chooser.Choose(mine, inFile) == ConflictChooser::KeepOther) {
            // This updates the table even when it was never loaded.
            PutLoadedRecord(n, inFile);
            return WriteOutcome::KeptOther;
        }
        // The loop reopens and locks again; if the record changed once more, the user is asked
        // again.
        expected = inFile;
    }
}

CompactionResult AddressStore::CompactDatabase(const std::function<bool()>& retryWhileShared) {
    CompactionResult result;
    const QString path = AddressFilePath();
    // A missing or empty file is reported as NoDatabase, and no open is attempted.
    if (FileLength() == 0) {
        result.outcome = CompactionResult::NoDatabase;
        return result;
    }
    SharedFile file;
    const auto step = [&](const std::function<bool()>& s) { return CompactionStep(retryWhileShared, s); };
    if (!step([&] {
            // The exclusive open fails while any other handle is open, including a DatabaseGuard
            // on this or another workstation.
            return file.open(path, FileAccess::ReadWrite, ShareMode::Exclusive) == OpenResult::Opened;
        }))
        return result;
    NoteLocks(file);
    qint64 l1 = 0;
    if (!step([&] { return (l1 = file.size()) >= 0; })) return result;
    if (!Loadable(l1)) return result;
    qint64 l2 = l1;
    // A file shorter than one record is not rewritten, yet it is still reported as Compacted with
    // equal sizes.
    if (l1 >= kSize) {
        std::vector<AddressRecord> all;
        try {
            all.resize(size_t(l1 / kSize));
        } catch (const std::bad_alloc&) {
            m_reactions.DatabaseTooLarge(path, l1);
            return result;
        }
        if (!step([&] { return file.readAt(0, all.front().bytes.data(), qint64(all.size()) * kSize); }))
            return result;
        // Surviving records keep their order but shift down to fill the gaps.
        std::erase_if(all, [](const AddressRecord& r) { return r.StartsDeleted(); });
        // The compacted records go to a new file that replaces the old one
        // only once it is complete; the old file stays locked meanwhile.
        if (!step([&] {
                const qint64 bytes = qint64(all.size()) * kSize;
                // The bytes are not copied; they are the vector's own records, so `all` must
                // outlive this call.
                return platform::ReplaceFile(
                    path, QByteArray::fromRawData(reinterpret_cast<const char*>(all.data()), bytes),
                    AddressFileBeside(path));
            }))
            return result;
        // The new size is read from the replacing file, since the handle is still on the old one.
        l2 = FileLength();
    }
    file.close();
    ClearLoadedRecords();
    result.outcome = CompactionResult::Compacted;
    result.originalBytes = l1;
    result.compactedBytes = l2;
    return result;
}

bool DatabaseGuard::Open(AddressStore& store) {
    // The path is kept so that Guards can tell when the store has moved to another folder.
    m_path = store.AddressFilePath();
    // Reading is all the guard needs to keep compactions out, and all that a
    // read-only folder allows.
    return store.OpenForStep(m_file, platform::FileAccess::Read);
}

bool DatabaseGuard::Guards(const AddressStore& store) const {
    // The paths are compared exactly, so two spellings of the same file do not count as the same.
    return m_file.isOpen() && m_path == store.AddressFilePath();
}
