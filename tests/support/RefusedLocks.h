#pragma once
// While it lives, every lock request fails as on a file system that refuses
// locks (some network and FUSE mounts).
#include "platform/SharedFile.h"

#include <cerrno>

class RefusedLocks {
public:
    explicit RefusedLocks(int errorNumber = ENOLCK) { platform::SimulateRefusedLocks(errorNumber); }
    ~RefusedLocks() { platform::SimulateRefusedLocks(0); }
    RefusedLocks(const RefusedLocks&) = delete;
    RefusedLocks& operator=(const RefusedLocks&) = delete;
};
