#pragma once
// Files shared between workstations with Windows-style share modes, built on
// open-file-description locks (which NFSv4 and SMB mounts carry to the server).
//
// Locks are taken on guard bytes far beyond any data, so they never get in
// the way of reading or writing the file itself. Every handle holds a shared
// lock on the guard of each access it has and of each access it denies; a new
// open first checks, under a short mutex lock, that nobody denies what it asks
// for and that nobody holds what it wants to deny. Where the file system
// refuses locks altogether, files still open and the handle says so.
#include <QString>

#include <sys/types.h>

namespace platform {

enum class FileAccess { Read, Write, ReadWrite };
enum class ShareMode { DenyNone, DenyWrite, Exclusive };

enum class OpenResult { Opened, SharingViolation, Failed };

class SharedFile {
public:
    SharedFile() = default;
    ~SharedFile();
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    SharedFile(SharedFile&& other) noexcept;
    SharedFile& operator=(SharedFile&& other) noexcept;

    struct Options {
        bool create = false;   // create the file when missing
        bool truncate = false; // empty it once the share check has passed
        // The file whose permission bits a file this open creates copies (see
        // FileReplacement); kept for replaceContents.
        QString shareLike;
    };
    OpenResult open(const QString& path, FileAccess access, ShareMode share, Options options);
    OpenResult open(const QString& path, FileAccess access, ShareMode share) {
        return open(path, access, share, Options{});
    }
    void close();

    bool isOpen() const { return m_fd >= 0; }
    // The file system refused the locks (some network and FUSE mounts do):
    // the file is open, but the share modes cannot be enforced, so nothing
    // stops another workstation writing at the same moment.
    bool locksRefused() const { return m_locksRefused; }
    // This open made the file (Options::create and it was missing).
    bool created() const { return m_created; }
    // 0, or why a read-only handle was opened where reading and writing were
    // refused (EACCES, or EROFS on a read-only mount): a read asked for no more.
    int readOnlyReason() const { return m_readOnlyReason; }
    // The system's text and errno for the last failure (open, read, write).
    QString errorString() const { return m_error; }
    int errorNumber() const { return m_errno; }

    qint64 size() const;
    // Whole reads and writes at an offset; false on any short transfer.
    bool readAt(qint64 offset, char* data, qint64 length);
    qint64 readSome(qint64 offset, char* data, qint64 length);
    bool writeAt(qint64 offset, const char* data, qint64 length);
    bool truncate(qint64 length);
    bool sync();

    // Writes `contents` as a new file beside `path` and renames it over
    // `path`. The new file is opened with this handle's access and share mode
    // before it takes the old one's place, so what this handle guards stays
    // guarded throughout; the handle then holds the new file. The new file
    // keeps the old one's permission bits and group where the system allows,
    // or takes those of the open's Options::shareLike.
    // On failure the old file and this handle stay as they were.
    bool replaceContents(const QString& path, const QByteArray& contents);

    // A write lock on a byte range of the file (one record), held for the
    // life of the object, so that reading, comparing and writing that record
    // on one workstation exclude the same on every other. Waits at most
    // waitMs for another holder; then Failed, with the handle's error EBUSY
    // and `busyText` (the caller knows what the range holds); on any other
    // failure, with the system's error.
    class RangeLock {
    public:
        enum Outcome { Locked, Refused, Failed };
        RangeLock(SharedFile& file, qint64 offset, qint64 length, int waitMs, const QString& busyText);
        ~RangeLock();
        RangeLock(const RangeLock&) = delete;
        RangeLock& operator=(const RangeLock&) = delete;
        // Refused: the file system takes no locks; the step goes on unguarded.
        Outcome outcome() const { return m_outcome; }

    private:
        SharedFile& m_file;
        qint64 m_offset;
        qint64 m_length;
        Outcome m_outcome = Failed;
    };

    // Serialises "measure the length, then write" between every handle on the
    // file, on every workstation. Held for the life of the object.
    class AppendGuard {
    public:
        explicit AppendGuard(SharedFile& file);
        ~AppendGuard();
        AppendGuard(const AppendGuard&) = delete;
        AppendGuard& operator=(const AppendGuard&) = delete;
        bool locked() const { return m_locked; }

    private:
        SharedFile& m_file;
        bool m_locked = false;
    };

private:
    OpenResult openOnce(const QString& path, FileAccess access, ShareMode share, Options options);
    // Makes the open descriptor this handle's, emptying the file when asked.
    OpenResult adopt(int fd, FileAccess access, ShareMode share, Options options);
    // The same where the file system refused the locks.
    OpenResult adoptWithoutLocks(int fd, FileAccess access, ShareMode share, Options options);
    void setError(int err);

    int m_fd = -1;
    QString m_shareLike;
    bool m_locksRefused = false;
    bool m_created = false;
    FileAccess m_access = FileAccess::Read;
    ShareMode m_share = ShareMode::DenyNone;
    int m_readOnlyReason = 0;
    int m_errno = 0;
    QString m_error;
};

// True for the errors with which a file system refuses locks altogether, as
// opposed to a lock held by someone else.
bool LockRefusedError(int errorNumber);

// For tests: while set to one of the refusal errors, every lock request fails
// with it, as on a file system that refuses locks; 0 restores real locking.
void SimulateRefusedLocks(int errorNumber);

// A new file beside `path`, written in parts, that is renamed over `path` on
// commit once it is whole on disk; destroyed before, it is removed and `path`
// stays as it was. It keeps the old file's permission bits and group where
// the system allows. Where there is no old file it gets what every account
// sharing the folder can use: the bits of `shareLike` (the caller names a
// file all of them use already), or 0666 less the umask when that is empty
// or missing, and the folder's group. New files of earlier replacements that
// were killed (older than kLeftoverMinAgeSeconds) are removed first.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path, const QString& shareLike = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    bool write(const char* data, qint64 length);
    bool commit();
    // The errno and the system's text of the first failure.
    int errorNumber() const { return m_errno; }
    QString errorString() const;

private:
    QByteArray m_name;
    QByteArray m_temp;
    int m_fd = -1;
    int m_errno = 0;
    bool m_committed = false;
};

// A replacement's new file not written to for this long was left by a
// replacement that no longer runs.
inline constexpr qint64 kLeftoverMinAgeSeconds = 10 * 60;

// Writes `contents` as a new file beside `path` and renames it over `path`
// once it is whole on disk (a FileReplacement), so readers see the old file
// or the new one and a failure at any step leaves the old file as it was.
// A new file takes the bits of `shareLike` as FileReplacement says. False
// (with the errno) on failure.
bool ReplaceFile(const QString& path, const QByteArray& contents, const QString& shareLike = {},
                 int* errorNumber = nullptr);

// Removes the new files a replacement of `path` left behind when it was
// killed before its rename: regular files beside it named exactly as
// ReplaceFile names them, last written at least minAgeSeconds ago, so that a
// replacement still being written is left alone. Returns how many were
// removed.
int RemoveLeftoverReplacements(const QString& path, qint64 minAgeSeconds);

} // namespace platform
