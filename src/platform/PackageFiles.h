#pragma once
// What a software package file says about itself, read without installing it.
#include <QString>

namespace platform {

class PackageFiles {
public:
    virtual ~PackageFiles() = default;
    // The version a Debian package file declares in its control member;
    // empty when the file is no package or cannot be read.
    virtual QString PackageVersion(const QString& path) const = 0;
};

} // namespace platform
