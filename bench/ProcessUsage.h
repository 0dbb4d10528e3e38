#pragma once
// What the process has used so far, for benchmark counters: its CPU time
// and its peak resident memory.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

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

// A memory figure of /proc/self/status (VmRSS, VmHWM, ...), in MiB; 0 when
// it cannot be read.
inline double StatusMegabytes(const char* key) {
    double kilobytes = 0;
    if (FILE* f = fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t keyLength = strlen(key);
        while (fgets(line, sizeof line, f))
            if (strncmp(line, key, keyLength) == 0 && sscanf(line + keyLength, ": %lf kB", &kilobytes) == 1)
                break;
        fclose(f);
    }
    return kilobytes / 1024.0;
}

// The peak resident memory since the last reset.
inline double PeakRssSinceResetMegabytes() { return StatusMegabytes("VmHWM"); }
