#pragma once
// A program run as a child process that this process holds by a process
// descriptor (pidfd) from its start on, never by its process id alone: the
// signal of a stop reaches the child or nothing, never a process that took
// its id.
//
// The child is started like posix_spawn does it (it shares this process's
// memory until it runs the program, and this thread waits meanwhile), with:
//  - exactly the descriptors it is given: its descriptor n is the n-th one
//    named (a descriptor of this process, or /dev/null), every other one
//    closed, whatever this process holds open without close-on-exec;
//  - every signal at its default and none blocked, whatever this process
//    ignores or blocks;
//  - the resource limits it is given, from its first instruction on;
//  - a process group of its own.
// Where this process ignores SIGCHLD (a host may), the system reaps the
// child as it ends, and wait() cannot tell how it ended.
//
// Not thread-safe: its owner keeps one thread at a time on it.

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace feedreader {

// A resource limit of the child (soft and hard alike).
struct ChildLimit {
    int resource;
    rlim_t value;
};

struct ChildLaunch {
    std::string program;
    std::vector<std::string> args, environment;
    // The child's descriptors 0, 1, 2, ... in order: a descriptor of this
    // process to put there, or kNoDescriptor for /dev/null.
    std::vector<int> descriptors;
    std::vector<ChildLimit> limits;
};
inline constexpr int kNoDescriptor = -1;

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program; 0, or why it could not run (an errno value: also
    // a limit that cannot be set). Only while none runs.
    int start(const ChildLaunch& launch);
    // After a start that failed: the resource whose limit could not be set
    // (RLIMIT_AS, ...), else -1.
    int unsetLimit() const { return m_unsetLimit; }
    // A child was started and is not waited for yet.
    bool held() const { return m_descriptor >= 0; }
    pid_t pid() const { return m_pid; }
    // The child has ended (it is not reaped: wait() still tells how).
    bool ended() const;
    // Sends the child SIGKILL (nothing once it has ended).
    void kill() const;
    // Waits for the child to end and reaps it; how it ended, as waitid tells
    // it (si_code 0 when none was held, or the system reaped it).
    siginfo_t wait();

private:
    int m_descriptor = -1;
    pid_t m_pid = -1;
    int m_unsetLimit = -1;
};

// How a child ended, for a reason shown to the user: "exit status 3",
// "signal 11, Segmentation fault".
std::string endedHow(const siginfo_t& ended);

}  // namespace feedreader
