#pragma once
// The processes a program started, read from /proc whatever they are called:
// for tests that a host which ends leaves none of them running.
//
// A test calls adoptOrphans() first: a process whose parent ends while it
// still runs then comes to the test process instead of to init, so that
// leftAlive() finds it after the host has ended and ends it.

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct ProcessEntry {
    pid_t pid = 0, parent = 0;
    char state = '?';              // 'Z': ended, not reaped yet
    unsigned long long start = 0;  // since boot, in clock ticks: a reused id has another
    std::string name;
};

// One process as /proc/<pid>/stat shows it; pid 0 when it is gone.
inline ProcessEntry processEntry(pid_t pid) {
    ProcessEntry e;
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return e;
    // The name stands in parentheses and may hold any character: the fields
    // follow the last ')'.
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return e;
    e.name = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 2));
    fields >> e.state >> e.parent;
    std::string skipped;
    for (int field = 5; field < 22 && fields >> skipped; ++field) {}
    fields >> e.start;
    if (fields) e.pid = pid;
    return e;
}

// Every process now.
inline std::vector<ProcessEntry> allProcesses() {
    std::vector<ProcessEntry> out;
    DIR* proc = opendir("/proc");
    if (!proc) return out;
    while (const dirent* d = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(d->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        const ProcessEntry e = processEntry(static_cast<pid_t>(pid));
        if (e.pid) out.push_back(e);
    }
    closedir(proc);
    return out;
}

// The processes `ancestor` started, the ones they started, and so on.
inline std::vector<ProcessEntry> descendantsOf(pid_t ancestor) {
    const std::vector<ProcessEntry> all = allProcesses();
    std::vector<ProcessEntry> out;
    std::vector<pid_t> parents{ancestor};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const ProcessEntry& e : all)
            if (e.parent == parent) {
                out.push_back(e);
                parents.push_back(e.pid);
            }
    }
    return out;
}

inline void adoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

// After a host ended and was reaped (every child of this process is then
// an adopted one): which of `before` (its descendants while it ran) still
// run, and which processes came to this one meanwhile and still run. Each is
// ended and reaped, so none outlives the test. Empty when none is left.
inline std::vector<ProcessEntry> leftAlive(const std::vector<ProcessEntry>& before) {
    std::vector<ProcessEntry> left;
    const auto alive = [](const ProcessEntry& e) { return e.pid != 0 && e.state != 'Z'; };
    for (const ProcessEntry& was : before) {
        const ProcessEntry now = processEntry(was.pid);
        if (alive(now) && now.start == was.start) left.push_back(now);
    }
    for (const ProcessEntry& child : descendantsOf(getpid()))
        if (alive(child) && child.parent == getpid()) {
            bool listed = false;
            for (const ProcessEntry& e : left) listed = listed || e.pid == child.pid;
            if (!listed) left.push_back(child);
        }
    for (const ProcessEntry& e : left) kill(e.pid, SIGKILL);
    // Adopted ones, ended now or before, are this process's to reap.
    for (const ProcessEntry& e : left)
        if (e.parent == getpid()) waitpid(e.pid, nullptr, 0);
    for (const ProcessEntry& e : descendantsOf(getpid()))
        if (e.parent == getpid() && e.state == 'Z') waitpid(e.pid, nullptr, 0);
    return left;
}

inline std::string describe(const std::vector<ProcessEntry>& processes) {
    std::string out;
    for (const ProcessEntry& e : processes)
        out += (out.empty() ? "" : ", ") + e.name + " (" + std::to_string(e.pid) + ")";
    return out.empty() ? "none" : out;
}

}  // namespace test_support
