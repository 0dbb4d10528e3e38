#pragma once
// Address entries taken in from a comma-separated file: the file read whole
// and split into records, and the import of its records into the address
// file with the duplicate handling the user chose. What to ask or tell the
// user is left to the caller.
#include "database/DuplicateIndex.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class AddressStore;
class DatabaseGuard;

namespace platform {
class SettingsStore;
}

namespace csv {

// A larger file is no address list; reading it would only exhaust the memory.
constexpr qint64 kMaxImportBytes = 256 * 1024 * 1024;
// No address list has lines of more fields; splitting such a line would take
// many times its size in memory.
constexpr qsizetype kMaxFieldsPerLine = 1000;

// The records of an import file, each as its bytes in the file. The file is
// UTF-8 when it starts with a byte-order mark (which is not part of the first
// record), or when it is valid UTF-8 with letters beyond ASCII that Windows-1252
// can all hold, which is what spreadsheets write today; otherwise Windows-1252.
struct ImportFile {
    QString path;
    QList<QByteArray> records;
    bool utf8 = false;
    // The characters of a file with a byte-order mark that the address file
    // cannot hold, each once; they would be stored as "?".
    QString unstorable;
    // TooManyFields: the first line (from 1) with more than kMaxFieldsPerLine.
    qsizetype longLine = 0;

    bool IsLoaded() const { return !path.isEmpty(); }
    QString Record(qsizetype i) const;
};

enum class LfAnswer { SplitAtLf, OneRecord, Cancel };

struct LoadResult {
    enum Outcome { Loaded, Missing, NotText, TooLarge, TooManyFields, Cancelled } outcome = Missing;
};

// Reads the whole file. Records end at CR LF; a file without CR LF but with
// LF asks `askLf`. A file that is missing or empty is Missing, one with NUL
// bytes NotText, one with a line of more than kMaxFieldsPerLine fields
// TooManyFields (that line in `file.longLine`); a failed read asks `retry`
// (false = give up: Cancelled).
LoadResult::Outcome LoadImportFile(const QString& path, ImportFile& file, const std::function<LfAnswer()>& askLf,
                                   const std::function<bool(int errorNumber, const QString& description)>& retry);

enum class DuplicateAction { AddAll, Skip, Replace };

struct ImportOptions {
    // Display Name, Full Address, Postnet Barcode, Envelope Tagline, Categories.
    std::array<QString, 5> templates;
    bool skipFirst = false;
    DuplicateAction action = DuplicateAction::AddAll;
    MatchField match = MatchField::DisplayName;
    QString skippedPath; // Skip only; empty = skipped lines are not kept
};

// The templates of a file written by the CSV export, whose first line is
// the header.
ImportOptions StandardImport();

// The custom templates last imported with, kept in the settings file.
std::array<QString, 5> LoadImportTemplates(const platform::SettingsStore& store);
void SaveImportTemplates(platform::SettingsStore& store, const std::array<QString, 5>& templates);

// The entry a record makes through the templates, each lone LF as CR LF and
// each field cut to its width.
AddressRecord EntryFromRecord(const QString& record, const std::array<QString, 5>& templates);

enum class SkippedWriteChoice { Abort, Retry, Ignore };

class ImportReactions {
public:
    virtual ~ImportReactions() = default;
    virtual SkippedWriteChoice SkippedWriteFailed(int errorNumber, const QString& description) = 0;
    // Told now and then, and at the end.
    virtual void Progress(qsizetype handled, qsizetype total) { (void)handled, (void)total; }
    // Asked after each Progress: true stops the import, keeping what it added.
    virtual bool StopAsked() { return false; }
};

struct ImportResult {
    // StoreFailed: a step on the address file was given up. Stopped: the
    // reactions asked to stop; the counts say what was done before.
    enum Outcome { Finished, Aborted, StoreFailed, Stopped } outcome = Finished;
    int added = 0;
    int replaced = 0;
    int skipped = 0;
};

enum class FileCheck { Ready, ImportFileMissing, SameFile, DataFile, SkippedFileFailed };

// Checks the two names before an import (surrounding spaces removed) and
// creates the skipped-lines file empty. The skipped-lines file may be
// neither the import file nor a data file of `databaseFolder` (DataFile), in
// any spelling. On SkippedFileFailed the error is in `errorNumber` and
// `description`.
FileCheck PrepareImportFiles(const QString& importPath, const QString& skippedPath, const QString& databaseFolder,
                             int& errorNumber, QString& description);

// True when `path` is, or would be, one of the data files of `folder`
// (Envelope.dat, Envelope.cat, Envelope.def, ImbSerial.cnt, a printer's
// .pref), by the real path and without regard to case.
bool IsDataFileOf(const QString& folder, const QString& path);

// Reloads the store's table and imports every non-empty record of `file`.
// Entries added before an Abort stay.
ImportResult ImportRecords(AddressStore& store, const DatabaseGuard& guard, const ImportFile& file,
                           const ImportOptions& options, ImportReactions& reactions);

} // namespace csv
