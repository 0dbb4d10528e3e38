#pragma once
// Reading one of Drake's files whole.
#include <QByteArray>
#include <QString>

#include <optional>

namespace drake {

// Larger tables (client export list, filing addresses) are no table of
// Drake's; they are refused rather than read into memory whole.
inline constexpr qint64 kMaxTableBytes = qint64(256) << 20;

// The file's bytes; nothing when it is missing, cannot be opened, is not a
// regular file (a pipe or device in Drake's folder would block or never end)
// or is larger than maxBytes.
std::optional<QByteArray> ReadDrakeFile(const QString& path, qint64 maxBytes);

} // namespace drake
