#include "drake/DrakeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace drake {

std::optional<QByteArray> ReadDrakeFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The size as opened: a file that grows meanwhile is read as far as it was.
    return file.read(std::min(file.size(), maxBytes));
}

} // namespace drake
