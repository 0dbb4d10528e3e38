#pragma once
// The process's peak resident memory so far, for benchmark counters.
#include <sys/resource.h>

inline double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}
