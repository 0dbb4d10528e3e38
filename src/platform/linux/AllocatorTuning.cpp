#include "platform/linux/AllocatorTuning.h"

#include <malloc.h>

namespace platform {

void KeepLargeBuffersBetweenPages() {
    // The largest threshold glibc takes on 64-bit systems: the writer's
    // buffers and the reads that fill them stay below it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Freed heap is returned only beyond this, so the next page reuses it.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

} // namespace platform
