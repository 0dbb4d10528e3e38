/*
 * Opens a path without blocking, checks on that open descriptor that it is a regular file within
 * the size limit, then makes the descriptor blocking again and hands it to QFile.
 */
#include "platform/linux/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<FileIdentity> OpenRegularFile(const QString& path, qint64 maxBytes, QFile& file) {
    file.close();
    if (path.isEmpty()) return std::nullopt;
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    // Every failed check closes the descriptor here, since QFile owns it only after a successful
    // open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // 2 s and 5 ns give 2000000005.
    return FileIdentity{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace platform
