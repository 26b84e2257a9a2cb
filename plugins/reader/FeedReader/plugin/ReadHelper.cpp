#include "plugin/ReadHelper.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/ReaderLog.h"
#include "plugin/DriverSetup.h"
#include "run/HelperFileBound.h"
#include "run/RequestCounters.h"

extern char** environ;

namespace feedreader {

namespace {

// A memory file that held an answer larger than this gives its memory back.
constexpr std::size_t kKeptAnswerBytes = std::size_t{32} << 20;

// What the worker reads from the helper at once.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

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
// the host has none), its ends of the socket and of the pipe of its word, the
// memory file (none without it).
std::vector<int> helperDescriptors(int socket, int wordPipe, int answers) {
    return {kNoDescriptor, openOrNone(1), openOrNone(2), socket, wordPipe, answers >= 0 ? answers : kNoDescriptor};
}

// The bounds of memory, disk and core files the helper starts under:
// everything it does with outside data runs within them.
std::vector<ChildLimit> helperLimits() {
    // The host's own file-size limit where it is lower.
    rlimit files{};
    const rlim_t fileBytes =
        ::getrlimit(RLIMIT_FSIZE, &files) == 0 ? std::min<rlim_t>(kHelperFileBytes, files.rlim_cur) : kHelperFileBytes;
    return {{RLIMIT_AS, kHelperMemoryBytes}, {RLIMIT_CORE, 0}, {RLIMIT_FSIZE, fileBytes}};
}

}  // namespace

std::string helperBesideModule() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&helperBesideModule), &info) || !info.dli_fname) return {};
    std::error_code ec;
    const std::filesystem::path module = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) return {};
    return (module.parent_path() / kHelperProgramName).string();
}

std::string memoryBoundPassed() {
    return "The read would use more than " + std::to_string(kHelperMemoryBytes >> 20) +
           " MiB of memory, the most a read may use, and was stopped.";
}

std::string answerBoundPassed() {
    return "The answer is larger than " + std::to_string(channel::kMaxAnswerBytes >> 20) +
           " MiB, the most a read may hand back, and the read was stopped.";
}

ReadHelper::ReadHelper(std::string program, const TransferLimits& limits, const std::string& logFolder)
    : m_program(std::move(program)), m_limits(limits), m_drivers(std::make_unique<DriverSetup>(logFolder)) {}

ReadHelper::~ReadHelper() { end(true); }

bool ReadHelper::running() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_process.held();
}

bool ReadHelper::helperEnded() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_process.held() && m_process.ended();
}

bool ReadHelper::stopped() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped;
}

void ReadHelper::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    // Under the lock: the helper's descriptor is closed only under it.
    m_process.kill();
}

void ReadHelper::start() {
    std::lock_guard<std::mutex> reading(m_reading);
    std::string reason;
    if (!running()) spawn(reason);
}

bool ReadHelper::spawn(std::string& reason) {
    ChildLaunch launch{m_program,
                       {m_program, std::to_string(::getpid()), std::to_string(m_limits.totalTimeoutMs),
                        std::to_string(m_limits.connectTimeoutMs), std::to_string(m_limits.maxBodyBytes)},
                       helperEnvironment(m_drivers->environment()),
                       {},
                       helperLimits()};
    int sockets[2] = {-1, -1}, words[2] = {-1, -1};
    // Without it, answers cross the socket.
    int answers = channel::makeAnswerFile();
    const auto cannotStart = [&](int error) {
        for (int fd : {sockets[0], sockets[1], words[0], words[1], answers})
            if (fd >= 0) ::close(fd);
        reason = error == ECANCELED
                     ? "The read was stopped."
                     : "The reader's helper program " + m_program + " cannot be started: " + std::strerror(error) + ".";
        return false;
    };
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return cannotStart(errno);
    if (::pipe2(words, O_CLOEXEC | O_NONBLOCK) != 0) return cannotStart(errno);
    // A large answer crosses in few pieces.
    const int buffer = static_cast<int>(kReadPiece);
    ::setsockopt(sockets[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(sockets[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    launch.descriptors = helperDescriptors(sockets[1], words[1], answers);

    std::lock_guard<std::mutex> lock(m_mutex);
    if (const int failed = m_stopped ? ECANCELED : m_process.start(launch)) return cannotStart(failed);
    ::close(sockets[1]);
    ::close(words[1]);
    m_socket = sockets[0];
    m_words = words[0];
    m_answerFile = answers;
    m_answers = std::make_unique<channel::AnswerRegion>(answers, false);
    return true;
}

const ReadHelper::Word& ReadHelper::heard() {
    unsigned char bytes[64];
    for (ssize_t n; m_words >= 0 && (n = ::read(m_words, bytes, sizeof bytes)) > 0;)
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == channel::kAllocationFailed)
                m_heard.allocationFailed = true;
            else if (bytes[i] > 0 && bytes[i] < NSIG)
                m_heard.fatalSignal = bytes[i];
        }
    return m_heard;
}

std::string ReadHelper::end(bool kill, channel::Reader* reader, ReaderLogger* log) {
    siginfo_t ended{};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (kill) m_process.kill();
        ended = m_process.wait();
    }
    // The system reaped it (a host that ignores SIGCHLD): the helper's own word.
    if (ended.si_code == 0 && heard().fatalSignal) {
        ended.si_code = CLD_KILLED;
        ended.si_status = m_heard.fatalSignal;
    }
    // The log lines the helper sent before it ended are written whole.
    if (reader && log && m_socket >= 0) {
        std::vector<char> piece(kReadPiece);
        for (ssize_t n; (n = ::recv(m_socket, piece.data(), piece.size(), MSG_DONTWAIT)) > 0;)
            for (auto step = reader->take(std::string_view(piece.data(), static_cast<std::size_t>(n)));
                 step == channel::Reader::Step::LogLine; step = reader->take({}))
                log->log(reader->logLevel(), reader->logLine());
    }
    m_answers.reset();
    closeFd(m_socket);
    closeFd(m_words);
    closeFd(m_answerFile);
    return endedHow(ended);
}

ReadResult ReadHelper::failed(std::string reason) {
    ReadResult result;
    result.error = std::move(reason) + "\n";
    return result;
}

ReadResult ReadHelper::read(std::string_view command, ReaderLogger& log) {
    std::lock_guard<std::mutex> reading(m_reading);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_limits.totalTimeoutMs) + kHelperGrace;
    const auto left = [&] {
        return static_cast<int>(std::max<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count(), 0));
    };
    // A helper that ended since the last read (after a read past the memory
    // bound it ends itself) is replaced.
    if (helperEnded()) end(true);
    if (!running()) {
        std::string reason;
        if (!spawn(reason)) return failed(reason);
    }
    heard();
    m_heard = {};

    // Counted on at once: a read that ends without its result may have taken a number.
    const RequestCounters counters = processCounters();
    setProcessCounters(countedOn(counters));
    const std::string request = channel::requestMessage(command, counters);
    std::string_view unsent = request;
    while (!unsent.empty()) {
        const ssize_t n = ::send(m_socket, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            unsent.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{m_socket, POLLOUT, 0};
            if (::poll(&p, 1, left()) > 0 || left() > 0) continue;
        }
        // The helper is gone, or does not take requests: the next read starts a new one.
        const std::string how = end(true);
        if (stopped()) return failed("The read was stopped.");
        if (left() <= 0) return failed(transferBoundPassed("read", m_limits.totalTimeoutMs));
        return failed("The process that was to run the read ended unexpectedly (" + how + ").");
    }

    channel::Reader reader;
    // The room of an answer like the last large one is taken while the
    // helper reads.
    if (m_lastAnswerBytes >= channel::kSharedAnswerBytes) reader.expectAnswer(m_lastAnswerBytes);
    std::vector<char> piece(kReadPiece);
    int words = m_words;  // not watched once the helper has closed it
    for (;;) {
        pollfd p[2] = {{m_socket, POLLIN, 0}, {words, POLLIN, 0}};
        const int ready = ::poll(p, 2, left());
        if (ready < 0 && errno == EINTR) continue;
        // An allocation of the read failed: the read is past its memory
        // bound, whatever the library that asked makes of it (libpq, short
        // of room for a row, reads the rest of the result to drop it).
        if (ready > 0 && (p[1].revents & POLLIN) && heard().allocationFailed) {
            end(true, &reader, &log);
            if (stopped()) return failed("The read was stopped.");
            return failed(memoryBoundPassed());
        }
        if (p[1].revents & (POLLHUP | POLLERR)) words = -1;
        // Only the helper's word on its pipe (a fatal signal: its end follows on the socket).
        if (ready > 0 && p[0].revents == 0) continue;
        if (ready == 0) {
            // Past the deadline and its grace: whatever the helper is doing,
            // it ends now. What it logged until then is kept.
            end(true, &reader, &log);
            if (stopped()) return failed("The read was stopped.");
            return failed(transferBoundPassed("read", m_limits.totalTimeoutMs));
        }
        // The texts of the result are read in place.
        const auto [room, roomBytes] = reader.room();
        const ssize_t n =
            roomBytes > 0 ? ::recv(m_socket, room, roomBytes, 0) : ::recv(m_socket, piece.data(), piece.size(), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            const bool memory = heard().allocationFailed;
            const std::string how = end(true);
            if (stopped()) return failed("The read was stopped.");
            if (memory) return failed(memoryBoundPassed());
            return failed("The process that ran the read ended unexpectedly (" + how + ").");
        }
        auto step = roomBytes > 0 ? reader.took(static_cast<std::size_t>(n))
                                  : reader.take(std::string_view(piece.data(), static_cast<std::size_t>(n)));
        for (; step == channel::Reader::Step::LogLine; step = reader.take({}))
            log.log(reader.logLevel(), reader.logLine());
        if (step == channel::Reader::Step::SharedAnswer) {
            std::string& answer = reader.result().answer;
            const char* shared = m_answers ? m_answers->view(answer.size()) : nullptr;
            if (!shared) {
                end(true);
                return failed("The process that ran the read sent what the reader cannot read, and was ended.");
            }
            std::memcpy(answer.data(), shared, answer.size());
            // A large answer's memory goes back to the system.
            if (answer.size() > kKeptAnswerBytes)
                ::fallocate(m_answerFile, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0,
                            static_cast<off_t>(answer.size()));
            step = reader.sharedAnswerCopied();
        }
        switch (step) {
            case channel::Reader::Step::More:
            case channel::Reader::Step::LogLine:
            case channel::Reader::Step::SharedAnswer:
                continue;
            case channel::Reader::Step::Done: {
                ReadResult result = std::move(reader.result());
                setProcessCounters(countedAfter(counters, reader.counters()));
                m_lastAnswerBytes = result.answer.size();
                // Room taken for a larger answer than came is not kept.
                if (result.answer.capacity() > 2 * result.answer.size() + channel::kSharedAnswerBytes)
                    result.answer.shrink_to_fit();
                // An allocation that failed, whatever the handler made of it;
                // the next read starts a new helper.
                if (heard().allocationFailed) {
                    end(true);
                    return failed(memoryBoundPassed());
                }
                return result;
            }
            case channel::Reader::Step::TooLarge:
                end(true);
                return failed(answerBoundPassed());
            case channel::Reader::Step::Unreadable:
                end(true);
                return failed("The process that ran the read sent what the reader cannot read, and was ended.");
        }
    }
}

}  // namespace feedreader
