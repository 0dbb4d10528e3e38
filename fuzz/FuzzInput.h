#pragma once
// Helpers shared by the fuzz targets: each target turns the input into a
// file in a scratch folder made once per process and runs the real reader.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

inline const QString& ScratchFolder() {
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// Writes the input as `name` in the scratch folder and gives its path.
inline QString WriteInput(const QString& name, const uint8_t* data, size_t size) {
    const QString path = ScratchFolder() + "/" + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}
