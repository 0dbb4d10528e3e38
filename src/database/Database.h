#pragma once
// The shared address file "Envelope.dat": every record operation opens the
// file, does its one step and closes it again, with sharing that lets every
// workstation do the same. Failed steps ask the user to retry (or end the
// program); nothing here holds the file open except the screen guard.
#include "AddressRecord.h"
#include "platform/SharedFile.h"

#include <QString>

#include <vector>

// The whole database in memory, entry 0 the blank-lines entry, entry n the
// file's record n (deleted records included).
std::vector<AddressRecord>& LoadedRecords();
// Puts a record at entry n, growing the table with deleted records as needed.
void PutLoadedRecord(int n, const AddressRecord& record);

// The local path of the address file of the current database folder.
QString AddressFilePath();

// Each operation returns false only when the user chose Cancel at the
// file-error prompt, which has ended the program through ShutDown.
bool LoadAllRecords();
bool ReadRecord(int n, AddressRecord& record);
bool WriteRecord(int n, const AddressRecord& record);
// Appends and returns the new record number (0 after Cancel). Appends from
// several workstations at once each get their own slot.
int AppendRecord(const QString& displayName, const QString& fullAddress, const QString& postnetBarcode,
                 const QString& envelopeTagline, const QString& categories);

// Compares all five fields at full width, optionally without regard to case.
bool SameRecord(const AddressRecord& a, const AddressRecord& b, bool ignoreCase);

// Drops deleted records, renumbering the rest. The compacted file replaces
// the old one in one step, so an interruption leaves one or the other whole.
void CompactDatabase();

// Retry/Cancel prompt for a failed file step: true = Retry; Cancel ends the
// program through ShutDown and gives false.
bool FileErrorPrompt(int errorNumber, const QString& description);

// Which version the user keeps when another workstation changed a record
// that the user was changing.
class ConflictChooser {
public:
    virtual ~ConflictChooser() = default;
    enum Choice { KeepMine = 0, KeepOther = 1 };
    virtual Choice Choose(const AddressRecord& mine, const AddressRecord& other) = 0;
};

enum class WriteOutcome { Written, KeptOther, Cancelled };

// Compare before write: re-reads record n and writes `mine` only when the file
// still holds `before`, or when the user keeps their version after a
// conflict. Keeping the other version puts it into LoadedRecords.
WriteOutcome WriteRecordChecked(int n, const AddressRecord& before, const AddressRecord& mine,
                                ConflictChooser& chooser);

// The handle a database screen keeps open while it is shown, so that no
// workstation compacts the file underneath it.
class DatabaseGuard {
public:
    // False after Cancel at the file-error prompt.
    bool Open();
    void Close() { m_file.close(); }
    bool IsOpen() const { return m_file.isOpen(); }

private:
    platform::SharedFile m_file;
};
