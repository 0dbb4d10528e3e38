#pragma once
// Copying the data files between the database folder and a backup folder,
// file by file, with a transcript. Each copy goes to a temporary file in the
// target folder that replaces the old file only once it is complete, so an
// interrupted or failed copy never leaves half a data file behind.
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace filetools {

// One group of the data file set: its transcript heading, name pattern, and
// what it holds, as the file locations screen names it.
struct FileGroup {
    const char* heading;
    const char* pattern;
    const char* holds;
};

// The data files of a backup or restore, in copy order.
const std::vector<FileGroup>& DataFileGroups();

// Whether a file name (no folder) is one of the data files, in any case.
bool IsDataFileName(const QString& name);

// What the replace question shows about one file.
struct FileFacts {
    std::optional<qint64> size;
    std::optional<QDateTime> modified;
};

enum class ReplaceAnswer { Yes, YesToAll, No, Cancel };

// One backup or restore run.
struct CopyRun {
    bool askBeforeReplacing = true;
    bool cancelled = false;
    // A backup of the database folder: a data file it does not hold is one
    // the office has not made yet, which is no failure.
    bool fromDatabaseFolder = false;
};

// Where CopyFiles reports and whom it asks.
class CopyReactions {
public:
    virtual ~CopyReactions() = default;
    // Appended to the transcript; "\n" ends a line.
    virtual void Write(const QString& text) = 0;
    virtual ReplaceAnswer AskReplace(const QString& fileName, const FileFacts& existing,
                                     const FileFacts& source) = 0;
    // A file-system error: true to try the failed step again.
    virtual bool RetryAfterAccessError(const QString& sourceFolder, int errorNumber,
                                       const QString& description) = 0;
    // Between files, so that the transcript repaints.
    virtual void Yield() {}
};

// Copies every file matching `pattern` (a local folder, "/", and a name that
// may hold "*" and "?") into `targetFolder`.
void CopyFiles(const QString& pattern, const QString& targetFolder, CopyRun& run, CopyReactions& reactions);

// The line that describes a file in the replace question; empty when neither
// its size nor its time is known.
QString FileFactsLine(const FileFacts& facts);

} // namespace filetools
