#pragma once
// What the process has used so far, for benchmark counters: its CPU time
// and its peak resident memory.
#include <sys/resource.h>

#include <cstdio>

// User and system CPU time, in seconds.
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Starts the peak over from the current resident memory, so one benchmark's
// peak is not an earlier one's (Linux: clear_refs 5 resets VmHWM).
inline void ResetPeakRss() {
    if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", f);
        fclose(f);
    }
}

// The peak resident memory since the last reset, from VmHWM.
inline double PeakRssSinceResetMegabytes() {
    double kilobytes = 0;
    if (FILE* f = fopen("/proc/self/status", "r")) {
        char line[256];
        while (fgets(line, sizeof line, f))
            if (sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1) break;
        fclose(f);
    }
    return kilobytes / 1024.0;
}
