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
    // keeps the old one's permission bits and group where the system allows.
    // On failure the old file and this handle stay as they were.
    bool replaceContents(const QString& path, const QByteArray& contents);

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
    bool m_locksRefused = false;
    FileAccess m_access = FileAccess::Read;
    ShareMode m_share = ShareMode::DenyNone;
    int m_errno = 0;
    QString m_error;
};

// True for the errors with which a file system refuses locks altogether, as
// opposed to a lock held by someone else.
bool LockRefusedError(int errorNumber);

// For tests: while set to one of the refusal errors, every lock request fails
// with it, as on a file system that refuses locks; 0 restores real locking.
void SimulateRefusedLocks(int errorNumber);

// Writes `contents` as a new file beside `path` and renames it over `path`
// once it is whole on disk, so readers see the old file or the new one and a
// failure at any step leaves the old file as it was. The new file keeps the
// old one's permission bits and group where the system allows. False (with
// the errno) on failure.
bool ReplaceFile(const QString& path, const QByteArray& contents, int* errorNumber = nullptr);

// Removes the new files a replacement of `path` left behind when it was
// killed before its rename: regular files beside it named exactly as
// ReplaceFile names them, last written at least minAgeSeconds ago, so that a
// replacement still being written is left alone. Call it only while holding
// `path` exclusively. Returns how many were removed.
int RemoveLeftoverReplacements(const QString& path, qint64 minAgeSeconds);

} // namespace platform
