// The process's peak resident set so far, for the benchmark programs.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmora::bench {

// VmHWM, not getrusage: ru_maxrss keeps the peak of the process that
// exec'd us (the Python driver), which would hide small fixtures.
inline long peakRssKib() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

} // namespace velmora::bench
