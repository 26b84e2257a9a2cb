// The reader's helper processes of a running kestra-host, read from /proc,
// and how long the host takes to end.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace reader_scene {

// A process's state letter, parent and CPU time in clock ticks, from
// /proc/PID/stat; state 0 when it is gone.
struct ProcessStat {
    char state = 0;
    pid_t parent = -1;
    long long ticks = 0;
};

inline ProcessStat processStat(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    ProcessStat stat;
    // The name in parentheses may hold blanks and parentheses: the fields
    // follow its last ')'.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return stat;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size()) {
        const std::size_t end = text.find(' ', at);
        fields.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (fields.size() < 13) return stat;
    stat.state = fields[0][0];
    stat.parent = static_cast<pid_t>(std::atol(fields[1].c_str()));
    stat.ticks = std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str());  // utime, stime
    return stat;
}

// The process runs (it is there and no zombie).
inline bool processRuns(pid_t pid) {
    const char state = processStat(pid).state;
    return state != 0 && state != 'Z' && state != 'X';
}

// The children of `host` that run the reader's helper program.
inline std::vector<pid_t> helperProcesses(pid_t host) {
    std::vector<pid_t> out;
    DIR* proc = ::opendir("/proc");
    if (!proc) return out;
    while (const dirent* e = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
        if (pid <= 0 || processStat(pid).parent != host) continue;
        char target[4096];
        const ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string exe(target, static_cast<std::size_t>(n));
        if (exe.size() >= 16 && exe.compare(exe.size() - 16, 16, "FeedReaderHelper") == 0) out.push_back(pid);
    }
    ::closedir(proc);
    return out;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The helper of `parent` that runs a read now: one whose CPU time grows by a
// fifth of a second; -1 when none does within `seconds`.
inline pid_t workingHelper(pid_t parent, int seconds = 60) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::pair<pid_t, long long>> seen;
    while (secondsSince(start) < seconds) {
        for (pid_t pid : helperProcesses(parent)) {
            const long long ticks = processStat(pid).ticks;
            bool known = false;
            for (const auto& [p, first] : seen)
                if (p == pid) {
                    known = true;
                    if (ticks - first >= ::sysconf(_SC_CLK_TCK) / 5) return pid;
                }
            if (!known) seen.emplace_back(pid, ticks);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Whether none of `pids` runs within `seconds` (a killed process may take a
// moment to leave).
inline bool noneRuns(const std::vector<pid_t>& pids, int seconds = 2) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        bool any = false;
        for (pid_t pid : pids) any = any || processRuns(pid);
        if (!any) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace reader_scene
