#include "plugin/HelperLaunch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "plugin/HelperChannel.h"
#include "run/HelperFileBound.h"

extern char** environ;

namespace feedreader {

namespace {

// The environment of the helper: the host's, with the driver set-up's items
// in place of the same names.
std::vector<std::string> helperEnvironment(const std::vector<std::string>& setup) {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        bool replaced = false;
        for (const std::string& item : setup)
            replaced =
                replaced || entry.substr(0, item.find('=') + 1) == std::string_view(item).substr(0, item.find('=') + 1);
        if (!replaced) out.emplace_back(entry);
    }
    out.insert(out.end(), setup.begin(), setup.end());
    return out;
}

// A descriptor of this process that is open, else none.
int openOrNone(int fd) { return ::fcntl(fd, F_GETFD) >= 0 ? fd : kNoDescriptor; }

// The helper's descriptors: its input none, the host's outputs (none where
// the host has none), its ends of the socket and of the alarm pipe, the
// memory file (none without it).
std::vector<int> helperDescriptors(const HelperChannel& channel) {
    const int answers = channel.answerFile();
    return {kNoDescriptor,
            openOrNone(1),
            openOrNone(2),
            channel.helperSocket(),
            channel.helperAlarmPipe(),
            answers >= 0 ? answers : kNoDescriptor};
}

// The bounds of memory, disk and core files the helper starts under:
// everything it does with outside data runs within them.
std::vector<ChildLimit> helperLimits() {
    // The host's own file-size limit where it is lower.
    rlimit files{};
    const rlim_t fileBytes =
        ::getrlimit(RLIMIT_FSIZE, &files) == 0 ? std::min<rlim_t>(kHelperFileBytes, files.rlim_cur) : kHelperFileBytes;
    return {{RLIMIT_AS, helperMemoryBytes()}, {RLIMIT_CORE, 0}, {RLIMIT_FSIZE, fileBytes}};
}

}  // namespace

std::size_t helperMemoryBytes() {
    // A process without the right to raise a hard limit cannot give its
    // child more than its own.
    rlimit memory{};
    if (::getrlimit(RLIMIT_AS, &memory) != 0 || memory.rlim_max == RLIM_INFINITY) return kHelperMemoryBytes;
    return std::min<std::size_t>(kHelperMemoryBytes, memory.rlim_max);
}

std::string helperLimitName(int resource) {
    switch (resource) {
        case RLIMIT_AS:
            return "the limit of its address space to " + std::to_string(helperMemoryBytes() >> 20) + " MiB";
        case RLIMIT_FSIZE:
            return "the limit of the files it writes";
        case RLIMIT_CORE:
            return "the limit of its core files to none";
        default:
            return "a limit of its resources";
    }
}

std::string helperBesideModule() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&helperBesideModule), &info) || !info.dli_fname) return {};
    std::error_code ec;
    const std::filesystem::path module = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return {};
    return (module.parent_path() / kHelperProgramName).string();
}

ChildLaunch helperLaunch(const std::string& program, const TransferLimits& limits,
                         const std::vector<std::string>& driverSetup, const HelperChannel& channel) {
    return {program,
            {program, std::to_string(::getpid()), std::to_string(limits.totalTimeoutMs),
             std::to_string(limits.connectTimeoutMs), std::to_string(limits.maxBodyBytes)},
            helperEnvironment(driverSetup),
            helperDescriptors(channel),
            helperLimits()};
}

}  // namespace feedreader
