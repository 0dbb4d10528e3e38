#include "platform/SharedFile.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// Guard bytes, far past any real data.
constexpr off_t kGuardBase = off_t(1) << 62;
constexpr off_t kMutex = kGuardBase + 0;
constexpr off_t kHasRead = kGuardBase + 1;
constexpr off_t kHasWrite = kGuardBase + 2;
constexpr off_t kDeniesRead = kGuardBase + 3;
constexpr off_t kDeniesWrite = kGuardBase + 4;
constexpr off_t kAppend = kGuardBase + 5;

std::atomic<int> g_simulatedRefusal{0};

// Locks `length` bytes from `at` (every lock here goes through this, so a
// simulated refusal reaches them all).
bool Lock(int fd, off_t at, short type, bool wait, off_t length = 1) {
    if (const int refusal = g_simulatedRefusal.load()) {
        errno = refusal;
        return false;
    }
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = length;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

void Unlock(int fd, off_t at, off_t length = 1) {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = length;
    fcntl(fd, F_OFD_SETLK, &fl);
}

// True when another handle holds any lock on the byte.
bool HeldElsewhere(int fd, off_t at) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK;
}

bool Reads(FileAccess a) { return a != FileAccess::Write; }
bool Writes(FileAccess a) { return a != FileAccess::Read; }
bool DeniesRead(ShareMode s) { return s == ShareMode::Exclusive; }
bool DeniesWrite(ShareMode s) { return s != ShareMode::DenyNone; }

void ShareNewFile(int fd, const QByteArray& name, const QString& shareLike);
int CreateBeside(const QByteArray& name, QByteArray& tempName, const QString& shareLike);

} // namespace

bool LockRefusedError(int errorNumber) {
    return errorNumber == ENOLCK || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS ||
           errorNumber == EINVAL;
}

void SimulateRefusedLocks(int errorNumber) { g_simulatedRefusal = errorNumber; }

SharedFile::~SharedFile() { close(); }

SharedFile::SharedFile(SharedFile&& other) noexcept
    : m_fd(other.m_fd), m_shareLike(other.m_shareLike), m_locksRefused(other.m_locksRefused),
      m_created(other.m_created), m_access(other.m_access), m_share(other.m_share),
      m_readOnlyReason(other.m_readOnlyReason), m_errno(other.m_errno), m_error(other.m_error) {
    other.m_fd = -1;
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_shareLike = other.m_shareLike;
        m_locksRefused = other.m_locksRefused;
        m_created = other.m_created;
        m_access = other.m_access;
        m_share = other.m_share;
        m_readOnlyReason = other.m_readOnlyReason;
        m_errno = other.m_errno;
        m_error = other.m_error;
        other.m_fd = -1;
    }
    return *this;
}

void SharedFile::setError(int err) {
    m_errno = err;
    m_error = QString::fromLocal8Bit(std::strerror(err));
}

OpenResult SharedFile::open(const QString& path, FileAccess access, ShareMode share, Options options) {
    close();
    // A file replaced by rename while we were locking must be opened again,
    // or we would hold locks on a file nobody else sees any more.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const OpenResult result = openOnce(path, access, share, options);
        if (result != OpenResult::Opened) {
            m_created = false;
            return result;
        }
        struct stat byHandle {
        }, byName{};
        if (fstat(m_fd, &byHandle) == 0 && stat(QFile::encodeName(path).constData(), &byName) == 0 &&
            byHandle.st_dev == byName.st_dev && byHandle.st_ino == byName.st_ino)
            return OpenResult::Opened;
        close();
    }
    m_errno = EBUSY;
    m_error = QStringLiteral("The file kept changing while it was opened.");
    return OpenResult::Failed;
}

OpenResult SharedFile::openOnce(const QString& path, FileAccess access, ShareMode share, Options options) {
    // Locks need a handle that may read; a write-only request still opens for
    // reading underneath.
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    bool created = false;
    if (options.create) {
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
    }
    if (fd < 0) {
        const int createErr = errno;
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        // A missing file that could not be created reports why it could not.
        if (fd < 0 && errno == ENOENT && options.create && createErr != EEXIST) errno = createErr;
    }
    // A reader may read what it may not write, on a read-only mount too.
    if (fd < 0 && (errno == EACCES || errno == EROFS) && access == FileAccess::Read) {
        const int writeErr = errno;
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) m_readOnlyReason = writeErr;
    }
    if (fd < 0) {
        setError(errno);
        return OpenResult::Failed;
    }
    if (created) ShareNewFile(fd, name, options.shareLike);
    m_created = created;
    const bool readOnly = (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;

    // Read-only handles cannot take write locks; they check under a shared
    // mutex lock, which still excludes every writer-side check.
    if (!Lock(fd, kMutex, readOnly ? F_RDLCK : F_WRLCK, true)) {
        if (LockRefusedError(errno)) return adoptWithoutLocks(fd, access, share, options);
        setError(errno);
        ::close(fd);
        return OpenResult::Failed;
    }
    const bool conflict = (Reads(access) && HeldElsewhere(fd, kDeniesRead)) ||
                          (Writes(access) && HeldElsewhere(fd, kDeniesWrite)) ||
                          (DeniesRead(share) && HeldElsewhere(fd, kHasRead)) ||
                          (DeniesWrite(share) && HeldElsewhere(fd, kHasWrite));
    bool ok = !conflict;
    if (ok && Reads(access)) ok = Lock(fd, kHasRead, F_RDLCK, false);
    if (ok && Writes(access)) ok = Lock(fd, kHasWrite, F_RDLCK, false);
    if (ok && DeniesRead(share)) ok = Lock(fd, kDeniesRead, F_RDLCK, false);
    if (ok && DeniesWrite(share)) ok = Lock(fd, kDeniesWrite, F_RDLCK, false);
    const int lockErr = errno;
    Unlock(fd, kMutex);

    if (!ok && !conflict && LockRefusedError(lockErr)) return adoptWithoutLocks(fd, access, share, options);
    if (!ok) {
        ::close(fd);
        if (conflict) {
            m_errno = EBUSY;
            m_error = QStringLiteral("The file is in use by another user.");
            return OpenResult::SharingViolation;
        }
        setError(lockErr);
        return OpenResult::Failed;
    }
    return adopt(fd, access, share, options);
}

OpenResult SharedFile::adoptWithoutLocks(int fd, FileAccess access, ShareMode share, Options options) {
    // Reading and writing do not depend on the locks; the caller learns that
    // the share modes are not enforced and says so.
    m_locksRefused = true;
    return adopt(fd, access, share, options);
}

OpenResult SharedFile::adopt(int fd, FileAccess access, ShareMode share, Options options) {
    m_fd = fd;
    m_access = access;
    m_share = share;
    m_shareLike = options.shareLike;
    if (options.truncate && ftruncate(fd, 0) != 0) {
        setError(errno);
        close();
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

void SharedFile::close() {
    if (m_fd >= 0) ::close(m_fd); // releases every lock of this handle
    m_fd = -1;
    m_locksRefused = false;
    m_created = false;
    m_readOnlyReason = 0;
}

qint64 SharedFile::size() const {
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0) return -1;
    return st.st_size;
}

qint64 SharedFile::readSome(qint64 offset, char* data, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = pread(m_fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            setError(errno);
            return done > 0 ? done : -1;
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

bool SharedFile::readAt(qint64 offset, char* data, qint64 length) {
    return readSome(offset, data, length) == length;
}

bool SharedFile::writeAt(qint64 offset, const char* data, qint64 length) {
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = pwrite(m_fd, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            setError(n < 0 ? errno : EIO);
            return false;
        }
        done += n;
    }
    return true;
}

bool SharedFile::truncate(qint64 length) {
    if (ftruncate(m_fd, off_t(length)) == 0) return true;
    setError(errno);
    return false;
}

bool SharedFile::sync() {
    if (fsync(m_fd) == 0) return true;
    setError(errno);
    return false;
}

namespace {

// The new file of a replacement is the old file's name, a dot and six
// characters that mkostemp picks from letters and digits.
constexpr const char* kReplacementSuffix = ".XXXXXX";
constexpr int kReplacementRandom = 6;

bool IsReplacementOf(const QByteArray& base, const char* entry) {
    const size_t length = std::strlen(entry);
    if (length != size_t(base.size()) + 1 + kReplacementRandom ||
        std::strncmp(entry, base.constData(), size_t(base.size())) != 0 || entry[base.size()] != '.')
        return false;
    for (const char* c = entry + base.size() + 1; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// The umask, read without changing it (which would race with other threads).
mode_t CurrentUmask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return mode_t(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

QByteArray FolderOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
}

// Gives a file that did not exist before the bits and group that every
// account sharing its folder can use: the bits of `shareLike`, a file all of
// them use already, or else 0666 less the umask; and the folder's group.
// Best effort: a group the user is not in cannot be given.
void ShareNewFile(int fd, const QByteArray& name, const QString& shareLike) {
    const QByteArray folder = FolderOf(name);
    struct stat st {};
    mode_t mode = 0666 & ~CurrentUmask();
    if (!shareLike.isEmpty() && stat(QFile::encodeName(shareLike).constData(), &st) == 0 &&
        S_ISREG(st.st_mode))
        mode = st.st_mode & 0777;
    fchmod(fd, mode);
    if (stat(folder.constData(), &st) == 0 && fchown(fd, uid_t(-1), st.st_gid) != 0) {
    }
}

// A new empty file beside `name`, with the old file's permission bits and
// group where the system allows, or those of a new shared file when there is
// no old one; -1 and errno on failure.
int CreateBeside(const QByteArray& name, QByteArray& tempName, const QString& shareLike) {
    tempName = name + kReplacementSuffix;
    const int fd = mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat old {};
    if (stat(name.constData(), &old) == 0) {
        // Best effort: a group the user is not in cannot be given.
        if (fchown(fd, uid_t(-1), old.st_gid) != 0) {
        }
        fchmod(fd, old.st_mode & 07777);
    } else {
        ShareNewFile(fd, name, shareLike);
    }
    return fd;
}

bool WriteAll(int fd, const QByteArray& contents) {
    qint64 done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.constData() + done, size_t(contents.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

FileReplacement::FileReplacement(const QString& path, const QString& shareLike)
    : m_name(QFile::encodeName(path)) {
    // Saves of this file that were killed left their new files behind.
    RemoveLeftoverReplacements(path, kLeftoverMinAgeSeconds);
    m_fd = CreateBeside(m_name, m_temp, shareLike);
    if (m_fd < 0) {
        m_errno = errno;
        m_temp.clear();
    }
}

FileReplacement::~FileReplacement() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_temp.isEmpty()) ::unlink(m_temp.constData());
}

bool FileReplacement::write(const char* data, qint64 length) {
    if (m_fd < 0 || m_errno) return false;
    if (WriteAll(m_fd, QByteArray::fromRawData(data, length))) return true;
    m_errno = errno;
    return false;
}

bool FileReplacement::commit() {
    if (m_fd < 0 || m_errno) return false;
    if (fsync(m_fd) != 0) m_errno = errno;
    if (::close(m_fd) != 0 && !m_errno) m_errno = errno;
    m_fd = -1;
    if (!m_errno && ::rename(m_temp.constData(), m_name.constData()) != 0) m_errno = errno;
    m_committed = !m_errno;
    return m_committed;
}

QString FileReplacement::errorString() const { return QString::fromLocal8Bit(std::strerror(m_errno)); }

bool ReplaceFile(const QString& path, const QByteArray& contents, const QString& shareLike,
                 int* errorNumber) {
    FileReplacement replacement(path, shareLike);
    const bool ok = replacement.write(contents.constData(), contents.size()) && replacement.commit();
    if (errorNumber) *errorNumber = replacement.errorNumber();
    return ok;
}

int RemoveLeftoverReplacements(const QString& path, qint64 minAgeSeconds) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = FolderOf(name);
    const QByteArray base = name.mid(name.lastIndexOf('/') + 1);
    DIR* dir = opendir(folder.constData());
    if (!dir) return 0;
    const time_t latest = time(nullptr) - time_t(minAgeSeconds);
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!IsReplacementOf(base, entry->d_name)) continue;
        struct stat st {};
        // A link or folder of that name is nobody's replacement.
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_mtime > latest)
            continue;
        if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

bool SharedFile::replaceContents(const QString& path, const QByteArray& contents) {
    const QByteArray name = QFile::encodeName(path);
    RemoveLeftoverReplacements(path, kLeftoverMinAgeSeconds);
    QByteArray temp;
    const int fd = CreateBeside(name, temp, m_shareLike);
    if (fd < 0) {
        setError(errno);
        return false;
    }
    ::close(fd);
    SharedFile replacement;
    bool ok = replacement.openOnce(QFile::decodeName(temp), m_access, m_share,
                                   Options{.shareLike = m_shareLike}) == OpenResult::Opened;
    ok = ok && replacement.writeAt(0, contents.constData(), contents.size()) && replacement.sync();
    if (ok && ::rename(temp.constData(), name.constData()) != 0) {
        replacement.setError(errno);
        ok = false;
    }
    if (!ok) {
        setError(replacement.m_errno ? replacement.m_errno : EIO);
        replacement.close();
        ::unlink(temp.constData());
        return false;
    }
    *this = std::move(replacement);
    return true;
}

SharedFile::RangeLock::RangeLock(SharedFile& file, qint64 offset, qint64 length, int waitMs,
                                 const QString& busyText)
    : m_file(file), m_offset(offset), m_length(length) {
    if (file.m_fd < 0) {
        m_outcome = Failed;
        return;
    }
    // Waiting on F_OFD_SETLKW cannot be bounded without a signal, which a
    // program with threads cannot aim; short tries up to the bound can.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    auto pause = std::chrono::microseconds(500);
    for (;;) {
        const int err = Lock(file.m_fd, off_t(offset), F_WRLCK, false, off_t(length)) ? 0 : errno;
        if (err == 0) {
            m_outcome = Locked;
            return;
        }
        if (LockRefusedError(err)) {
            m_outcome = Refused;
            return;
        }
        if (err != EINTR && err != EAGAIN && err != EACCES) {
            file.setError(err);
            m_outcome = Failed;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            file.m_errno = EBUSY;
            file.m_error = busyText;
            m_outcome = Failed;
            return;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

SharedFile::RangeLock::~RangeLock() {
    if (m_outcome == Locked && m_file.m_fd >= 0) Unlock(m_file.m_fd, off_t(m_offset), off_t(m_length));
}

SharedFile::AppendGuard::AppendGuard(SharedFile& file) : m_file(file) {
    m_locked = file.m_fd >= 0 && Lock(file.m_fd, kAppend, F_WRLCK, true);
}

SharedFile::AppendGuard::~AppendGuard() {
    if (m_locked && m_file.m_fd >= 0) Unlock(m_file.m_fd, kAppend);
}

} // namespace platform
