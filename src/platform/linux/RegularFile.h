#pragma once
// Opens a file for reading only when it is a regular file of a bounded size:
// a FIFO would block the opening, a device such as /dev/zero never ends, and
// neither is a picture.
#include <QFile>
#include <QString>

#include <optional>

namespace platform {

// What identifies the contents of a file that was opened.
struct FileIdentity {
    qint64 size = 0;
    qint64 modifiedNs = 0; // last modification, nanoseconds since the epoch
    bool operator==(const FileIdentity&) const = default;
};

// Opens `file` on the path, read-only, when the path names a regular file
// (symbolic links followed) of at most maxBytes; nothing, and `file` closed,
// otherwise. The check and the reading use the same open file, so the path
// cannot be swapped for something else in between.
std::optional<FileIdentity> OpenRegularFile(const QString& path, qint64 maxBytes, QFile& file);

} // namespace platform
