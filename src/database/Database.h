#pragma once
// The shared address file "Envelope.dat": every record operation opens the
// file, does its one step and closes it again, with sharing that lets every
// workstation do the same. Nothing here holds the file open except the screen
// guard. What a person must settle (retrying a failed step, a conflict) is
// left to the reactions the store is given.
#include "address/AddressRecord.h"
#include "platform/SharedFile.h"

#include <QString>

#include <functional>
#include <vector>

class DataFiles;
class DatabaseGuard;

// How the store's user settles what the store cannot.
class AddressStoreReactions {
public:
    virtual ~AddressStoreReactions() = default;
    // A file step on `path` failed: true = try it again, false = give up (the
    // program is ending).
    virtual bool RetryFileStep(int errorNumber, const QString& description, const QString& path) = 0;
    // Another workstation changed a record the user was changing.
    virtual void ConflictFound() {}
    // The address file is larger than the store can hold: nothing was
    // loaded, compacted or written.
    virtual void DatabaseTooLarge(const QString& path, qint64 bytes) = 0;
    // The file system of the database folder refuses locks: the files can be
    // read and written, but nothing keeps two workstations from writing at
    // once. Told once per store; the operation goes on.
    virtual void LocksRefused(const QString& folder) = 0;
    // The database folder is on a read-only mount: its addresses can be read,
    // and every write fails with the system's reason. Told once per store.
    virtual void FolderReadOnly(const QString& folder) { (void)folder; }
};

// Which version the user keeps when another workstation changed a record
// that the user was changing.
class ConflictChooser {
public:
    virtual ~ConflictChooser() = default;
    enum Choice { KeepMine = 0, KeepOther = 1 };
    virtual Choice Choose(const AddressRecord& mine, const AddressRecord& other) = 0;
};

enum class WriteOutcome { Written, KeptOther, Cancelled };

struct CompactionResult {
    enum Outcome { NoDatabase, Cancelled, Compacted } outcome = Cancelled;
    qint64 originalBytes = 0;
    qint64 compactedBytes = 0;
};

class AddressStore {
public:
    // The largest address file the store takes on. Record numbers and offsets
    // of the file have always been 32-bit signed numbers, so a larger file is
    // damaged (or sparse) rather than a database; within it the loaded table
    // stays at most 2 GB, 6.6 million records, which a workstation can hold.
    static constexpr qint64 kMaxFileBytes = 0x7FFFFFFF;

    AddressStore(const DataFiles& files, AddressStoreReactions& reactions);

    // The local path of the address file of the current database folder.
    QString AddressFilePath() const;

    // The whole database in memory, entry 0 the blank-lines entry, entry n the
    // file's record n (deleted records included). Once loaded, the table
    // takes every record this store appends or writes; records other
    // workstations add meanwhile stand in it as deleted until the next load.
    const std::vector<AddressRecord>& LoadedRecords() const { return m_records; }
    // Puts a record at entry n without writing it (an edit in progress, or
    // the file's version found on reading), growing the table with deleted
    // records as needed.
    void PutLoadedRecord(int n, const AddressRecord& record);
    // Forgets the loaded table (entry 0 only); appends and writes leave it
    // alone until the next load.
    void ClearLoadedRecords();

    // Each operation returns false only when the reactions gave up on a
    // failed step, or when the file is larger than kMaxFileBytes (or than
    // the memory left for it), which is reported to the reactions.
    bool LoadAllRecords();
    bool ReadRecord(int n, AddressRecord& record);
    // Writes by record number need the database screen's guard open on this
    // store's file: without it a compaction elsewhere may renumber the
    // records between reading and writing, and the write lands on another
    // record. With no such guard nothing is written and the result is false.
    // A written record replaces entry n of a loaded table.
    bool WriteRecord(const DatabaseGuard& guard, int n, const AddressRecord& record);
    // Appends and returns the new record number (0 after giving up, or when
    // the file is too large). Appends from several workstations at once each
    // get their own slot. The record joins a loaded table at its number.
    int AppendRecord(const QString& displayName, const QString& fullAddress, const QString& postnetBarcode,
                     const QString& envelopeTagline, const QString& categories);
    int AppendRecord(const AddressRecord& record);

    // Compare before write: re-reads record n and writes `mine` only when the
    // file still holds `before`, or when the user keeps their version after a
    // conflict. Keeping the other version puts it into the loaded table.
    // Needs the guard as WriteRecord does; Cancelled without it.
    WriteOutcome WriteRecordChecked(const DatabaseGuard& guard, int n, const AddressRecord& before,
                                    const AddressRecord& mine, ConflictChooser& chooser);

    // Drops deleted records, renumbering the rest. The compacted file replaces
    // the old one in one step, so an interruption leaves one or the other
    // whole. Needs the file alone: while another handle is open, asks
    // `retryWhileShared` whether to try again. Clears the loaded table. A file
    // too large to load is reported and left as it is (Cancelled).
    CompactionResult CompactDatabase(const std::function<bool()>& retryWhileShared);

    // Opens `file` on the address file for a record step, asking the
    // reactions to retry a failure. False after giving up.
    bool OpenForStep(platform::SharedFile& file, platform::FileAccess access, bool create = true);

private:
    bool Step(platform::SharedFile& file, const std::function<bool()>& step);
    bool WriteOn(platform::SharedFile& file, int n, const AddressRecord& record);
    // False, after telling the reactions, when the file (grown by `adding`
    // bytes) is too large.
    bool Loadable(qint64 bytes, qint64 adding = 0);
    // Tells the reactions, the first time, when the open file has no locks
    // or lies on a read-only mount.
    void NoteLocks(const platform::SharedFile& file);
    qint64 FileLength() const;

    const DataFiles& m_files;
    AddressStoreReactions& m_reactions;
    // Puts a record the file now holds into the table, when it is loaded.
    void Written(int n, const AddressRecord& record);

    std::vector<AddressRecord> m_records{AddressRecord::BlankLines()};
    // LoadAllRecords filled the table and nothing cleared it since.
    bool m_loaded = false;
    bool m_toldLocksRefused = false;
    bool m_toldReadOnly = false;
};

// Compares all five fields at full width, optionally without regard to case.
bool SameRecord(const AddressRecord& a, const AddressRecord& b, bool ignoreCase);

// The handle a database screen keeps open while it is shown, so that no
// workstation compacts the file underneath it.
class DatabaseGuard {
public:
    // False after giving up on a failed open.
    bool Open(AddressStore& store);
    void Close() { m_file.close(); }
    bool IsOpen() const { return m_file.isOpen(); }
    // Open on the address file the store now uses.
    bool Guards(const AddressStore& store) const;

private:
    platform::SharedFile m_file;
    QString m_path;
};
