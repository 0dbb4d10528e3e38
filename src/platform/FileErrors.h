#pragma once
// The familiar numbers the program reports for file errors, from errno.
#include <cerrno>

namespace platform {

inline int FileErrorNumber(int err) {
    switch (err) {
    case ENOENT: return 53; // File not found
    case ENOSPC: return 61; // Disk full
    case EBUSY: return 70;  // Permission denied (in use elsewhere)
    case EACCES:
    case EPERM:
    case EROFS: return 75; // Path/File access error
    default: return 57;    // Device I/O error
    }
}

} // namespace platform
