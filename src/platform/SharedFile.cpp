#include "platform/SharedFile.h"

#include <QFile>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

bool Lock(int fd, off_t at, short type, bool wait) {
    if (const int refusal = g_simulatedRefusal.load()) {
        errno = refusal;
        return false;
    }
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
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

} // namespace

bool LockRefusedError(int errorNumber) {
    return errorNumber == ENOLCK || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS ||
           errorNumber == EINVAL;
}

void SimulateRefusedLocks(int errorNumber) { g_simulatedRefusal = errorNumber; }

SharedFile::~SharedFile() { close(); }

SharedFile::SharedFile(SharedFile&& other) noexcept
    : m_fd(other.m_fd), m_locksRefused(other.m_locksRefused), m_access(other.m_access),
      m_share(other.m_share), m_errno(other.m_errno), m_error(other.m_error) {
    other.m_fd = -1;
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_locksRefused = other.m_locksRefused;
        m_access = other.m_access;
        m_share = other.m_share;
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
        if (result != OpenResult::Opened) return result;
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
    int flags = O_CLOEXEC;
    // Locks need a handle that may read; a write-only request still opens for
    // reading underneath.
    flags |= O_RDWR;
    if (options.create) flags |= O_CREAT;
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0 && errno == EACCES && access == FileAccess::Read) {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        setError(errno);
        return OpenResult::Failed;
    }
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
    struct flock unlock {};
    unlock.l_type = F_UNLCK;
    unlock.l_whence = SEEK_SET;
    unlock.l_start = kMutex;
    unlock.l_len = 1;
    fcntl(fd, F_OFD_SETLK, &unlock);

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

// A new empty file beside `name`, with the old file's permission bits and
// group where the system allows; -1 and errno on failure.
int CreateBeside(const QByteArray& name, QByteArray& tempName) {
    tempName = name + kReplacementSuffix;
    const int fd = mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat old {};
    if (stat(name.constData(), &old) == 0) {
        // Best effort: a group the user is not in cannot be given.
        if (fchown(fd, uid_t(-1), old.st_gid) != 0) {
        }
        fchmod(fd, old.st_mode & 07777);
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

bool ReplaceFile(const QString& path, const QByteArray& contents, int* errorNumber) {
    const QByteArray name = QFile::encodeName(path);
    QByteArray temp;
    const int fd = CreateBeside(name, temp);
    bool ok = fd >= 0 && WriteAll(fd, contents) && fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.constData(), name.constData()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok && fd >= 0) ::unlink(temp.constData());
    if (errorNumber) *errorNumber = err;
    return ok;
}

int RemoveLeftoverReplacements(const QString& path, qint64 minAgeSeconds) {
    const QByteArray name = QFile::encodeName(path);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
    const QByteArray base = name.mid(slash + 1);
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
    QByteArray temp;
    const int fd = CreateBeside(name, temp);
    if (fd < 0) {
        setError(errno);
        return false;
    }
    ::close(fd);
    SharedFile replacement;
    bool ok =
        replacement.openOnce(QFile::decodeName(temp), m_access, m_share, Options{}) == OpenResult::Opened;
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

SharedFile::AppendGuard::AppendGuard(SharedFile& file) : m_file(file) {
    m_locked = file.m_fd >= 0 && Lock(file.m_fd, kAppend, F_WRLCK, true);
}

SharedFile::AppendGuard::~AppendGuard() {
    if (!m_locked || m_file.m_fd < 0) return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kAppend;
    fl.l_len = 1;
    fcntl(m_file.m_fd, F_OFD_SETLK, &fl);
}

} // namespace platform
