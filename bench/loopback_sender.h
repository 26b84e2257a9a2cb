// Threads that send pool statements ("score=<n>;") as UDP datagrams to a
// port on 127.0.0.1 as fast as the receiver takes them.
//
// Together they keep at most `window` datagrams in flight (sent, not yet
// reported consumed), below the 256 small datagrams a default receive queue
// holds, so the figures measure the receiver and not the kernel dropping
// datagrams. Several threads, each sending in batches, so that the receiver
// and not the sending is the limit. Should the receiver report nothing for a
// while, the datagrams in flight are written off as lost and sending resumes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace bench {

// A UDP socket connected to 127.0.0.1:port; -1 on failure.
inline int connectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends up to `count` (at most 64) datagrams "score=<n>;" numbered from
// `first` in one system call; returns how many went out. On loopback they
// are in the receiver's queue when the call returns.
inline int sendStatements(int fd, long first, int count) {
    constexpr int kMax = 64;
    char texts[kMax][32];
    iovec parts[kMax];
    mmsghdr messages[kMax];
    count = std::min(count, kMax);
    for (int i = 0; i < count; ++i) {
        const int len = std::snprintf(texts[i], sizeof texts[i], "score=%ld;", first + i);
        parts[i] = {texts[i], static_cast<size_t>(len)};
        messages[i] = {};
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    return std::max(0, ::sendmmsg(fd, messages, static_cast<unsigned>(count), 0));
}

class LoopbackSender {
public:
    static constexpr int kThreads = 2;

    LoopbackSender(int port, long window) : window_(window) {
        for (int& fd : fds_) fd = connectLoopback(port);
    }
    ~LoopbackSender() {
        stop();
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    LoopbackSender(const LoopbackSender&) = delete;
    LoopbackSender& operator=(const LoopbackSender&) = delete;

    bool ok() const {
        for (int fd : fds_)
            if (fd < 0) return false;
        return true;
    }
    void start() {
        for (int i = 0; i < kThreads; ++i) threads_[i] = std::thread([this, i] { run(fds_[i]); });
    }
    void stop() {
        stopping_ = true;
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }
    // The receiver's running count of datagrams taken.
    void consumed(long total) { consumed_.store(total, std::memory_order_relaxed); }
    long sent() const { return sent_.load(); }
    long writtenOff() const { return lost_.load(); }

private:
    void run(int fd) {
        using Clock = std::chrono::steady_clock;
        // Batches of datagrams per system call, so the sender outruns any receiver.
        constexpr int kBatch = 32;
        Clock::time_point waitingSince{};
        bool waiting = false;
        while (!stopping_.load(std::memory_order_relaxed)) {
            const long sent = sent_.load(std::memory_order_relaxed);
            long lost = lost_.load(std::memory_order_relaxed);
            const long inFlight = sent - consumed_.load(std::memory_order_relaxed) - lost;
            if (inFlight < window_) {
                const int count = static_cast<int>(std::min<long>(kBatch, window_ - inFlight));
                // Claim the numbers first; another thread may have claimed meanwhile.
                long first = sent;
                if (!sent_.compare_exchange_weak(first, sent + count, std::memory_order_relaxed)) continue;
                const int done = sendStatements(fd, first + 1, count);
                // Numbers claimed but not sent count as lost.
                if (done < count) lost_.fetch_add(count - done, std::memory_order_relaxed);
                waiting = false;
                continue;
            }
            if (!waiting) {
                waiting = true;
                waitingSince = Clock::now();
            } else if (Clock::now() - waitingSince > std::chrono::milliseconds(50)) {
                // Once, whichever thread notices first.
                lost_.compare_exchange_strong(lost, lost + inFlight);
                waiting = false;
            }
            std::this_thread::yield();
        }
    }

    int fds_[kThreads] = {-1, -1};
    long window_;
    std::thread threads_[kThreads];
    std::atomic<bool> stopping_{false};
    std::atomic<long> consumed_{0};
    std::atomic<long> sent_{0};
    std::atomic<long> lost_{0};
};

}  // namespace bench
