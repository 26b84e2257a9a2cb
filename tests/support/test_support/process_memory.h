#pragma once
// What a running process holds in memory, read from /proc: for tests that
// show a bound on what outside input can make the host keep.

#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_support {

// A "Vm...:" line of the process's status in kB; -1 when it cannot be read.
inline long statusKb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

// Resident now.
inline long residentKb(pid_t pid) { return statusKb(pid, "VmRSS"); }

// The most it has been resident since it started.
inline long peakResidentKb(pid_t pid) { return statusKb(pid, "VmHWM"); }

}  // namespace test_support
