#include "plugin/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace feedreader {

namespace {

// What the child needs, all made before it starts: until it runs the program
// it shares this process's memory (while the starting thread waits) and makes
// system calls only, no allocation, no lock, nothing the sanitizers watch.
struct ChildPlan {
    const char* program;
    char* const* argv;
    char* const* envp;
    const int* descriptors;
    int count;
    const ChildLimit* limits;
    std::size_t limitCount;
    long openMax;         // the descriptors to close where the system closes none at once
    int error = 0;        // why the program could not run, written by the child
    int unsetLimit = -1;  // the resource whose limit could not be set, written by the child
};

constexpr int kMostDescriptors = 16;
constexpr std::size_t kChildStack = std::size_t{256} << 10;

// Every descriptor from `first` on closed.
__attribute__((no_sanitize("address"))) void closeFrom(int first, long openMax) {
    if (::syscall(SYS_close_range, first, ~0U, 0) == 0) return;
    for (long fd = first; fd < openMax; ++fd) ::close(static_cast<int>(fd));
}

// The plan's descriptors in their places and no other open: each is first
// moved above every place, so that putting one in place overwrites none
// that is still to come.
__attribute__((no_sanitize("address"))) bool placeDescriptors(const ChildPlan& plan) {
    int moved[kMostDescriptors];
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int n = 0; n < plan.count; ++n) {
        const int from = plan.descriptors[n] >= 0 ? plan.descriptors[n] : null;
        if (from < 0 || (moved[n] = ::fcntl(from, F_DUPFD_CLOEXEC, plan.count)) < 0) return false;
    }
    for (int n = 0; n < plan.count; ++n)
        if (::dup2(moved[n], n) < 0) return false;
    closeFrom(plan.count, plan.openMax);
    return true;
}

// The plan's resource limits set.
__attribute__((no_sanitize("address"))) bool setLimits(ChildPlan& plan) {
    for (std::size_t i = 0; i < plan.limitCount; ++i) {
        const rlimit limit{plan.limits[i].value, plan.limits[i].value};
        if (::setrlimit(static_cast<__rlimit_resource_t>(plan.limits[i].resource), &limit) != 0) {
            plan.unsetLimit = plan.limits[i].resource;
            return false;
        }
    }
    return true;
}

// The child, up to the program: every signal at its default (no handler of
// this process may run in it, and nothing this process ignores stays
// ignored), a group of its own, its descriptors and limits, no signal
// blocked.
__attribute__((no_sanitize("address"))) int runChild(void* argument) {
    auto* plan = static_cast<ChildPlan*>(argument);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &byDefault, nullptr);
    const std::uint64_t none = 0;
    if (::setpgid(0, 0) == 0 && placeDescriptors(*plan) && setLimits(*plan) &&
        ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, sizeof none) == 0)
        ::execve(plan->program, plan->argv, plan->envp);
    plan->error = errno;
    ::syscall(SYS_exit_group, 127);
    return 127;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildProcess::~ChildProcess() {
    kill();
    wait();
}

int ChildProcess::start(const ChildLaunch& launch) {
    m_unsetLimit = -1;
    if (held()) return EBUSY;
    if (launch.descriptors.size() > static_cast<std::size_t>(kMostDescriptors)) return EINVAL;
    std::vector<std::string> args = launch.args, environment = launch.environment;
    const std::vector<char*> argv = pointers(args), envp = pointers(environment);
    ChildPlan plan{launch.program.c_str(),
                   argv.data(),
                   envp.data(),
                   launch.descriptors.data(),
                   static_cast<int>(launch.descriptors.size()),
                   launch.limits.data(),
                   launch.limits.size(),
                   std::max(::sysconf(_SC_OPEN_MAX), 1024L)};
    void* stack = ::mmap(nullptr, kChildStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return errno;
    // No signal reaches a handler of this process on the child's way to
    // the program; the child unblocks them all once it runs alone.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    int descriptor = -1;
    const pid_t pid = ::clone(runChild, static_cast<char*>(stack) + kChildStack,
                              CLONE_VM | CLONE_VFORK | CLONE_PIDFD | SIGCHLD, &plan, &descriptor);
    const int cloneError = errno;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::munmap(stack, kChildStack);
    if (pid < 0) return cloneError;
    m_descriptor = descriptor;
    m_pid = pid;
    if (plan.error == 0) return 0;
    m_unsetLimit = plan.unsetLimit;
    wait();  // it ended without running the program
    return plan.error;
}

bool ChildProcess::ended() const {
    if (!held()) return true;
    pollfd p{m_descriptor, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

void ChildProcess::kill() const {
    // By the system call: the C library's header of it declares no C linkage.
    if (held()) ::syscall(SYS_pidfd_send_signal, m_descriptor, SIGKILL, nullptr, 0);
}

siginfo_t ChildProcess::wait() {
    siginfo_t ended{};
    if (!held()) return ended;
    while (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(m_descriptor), &ended, WEXITED) != 0 &&
           errno == EINTR) {}
    ::close(m_descriptor);
    m_descriptor = -1;
    m_pid = -1;
    return ended;
}

std::string endedHow(const siginfo_t& ended) {
    if (ended.si_code == CLD_KILLED || ended.si_code == CLD_DUMPED) {
        const char* name = ::strsignal(ended.si_status);
        return "signal " + std::to_string(ended.si_status) + (name ? std::string(", ") + name : std::string());
    }
    if (ended.si_code == CLD_EXITED) return "exit status " + std::to_string(ended.si_status);
    return "its status is unknown";
}

}  // namespace feedreader
