#pragma once
// Package files read by the system's own dpkg-deb, which every Debian system
// has.
#include "platform/PackageFiles.h"

namespace platform {

class DpkgPackageFiles : public PackageFiles {
public:
    QString PackageVersion(const QString& path) const override;
};

} // namespace platform
