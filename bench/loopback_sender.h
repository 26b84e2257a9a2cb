// A thread that sends pool statements ("score=<n>;") as UDP datagrams to a
// port on 127.0.0.1 as fast as the receiver takes them.
//
// It keeps at most `window` datagrams in flight (sent, not yet reported
// consumed), well below what a default receive queue holds, so the figures
// measure the receiver and not the kernel dropping datagrams. Should the
// receiver report nothing for a while, the datagrams in flight are written
// off as lost and sending resumes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace bench {

class LoopbackSender {
public:
    LoopbackSender(int port, long window) : window_(window) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackSender() {
        stop();
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackSender(const LoopbackSender&) = delete;
    LoopbackSender& operator=(const LoopbackSender&) = delete;

    bool ok() const { return fd_ >= 0; }
    void start() { thread_ = std::thread([this] { run(); }); }
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // The receiver's running count of datagrams taken.
    void consumed(long total) { consumed_.store(total, std::memory_order_relaxed); }
    long sent() const { return sent_.load(); }
    long writtenOff() const { return lost_.load(); }

private:
    void run() {
        using Clock = std::chrono::steady_clock;
        // Batches of datagrams per system call, so the sender outruns any receiver.
        constexpr int kBatch = 32;
        char texts[kBatch][32];
        iovec parts[kBatch];
        mmsghdr messages[kBatch];
        long n = 0;
        Clock::time_point waitingSince{};
        bool waiting = false;
        while (!stopping_.load(std::memory_order_relaxed)) {
            const long inFlight = n - consumed_.load(std::memory_order_relaxed) - lost_.load(std::memory_order_relaxed);
            if (inFlight < window_) {
                const int count = static_cast<int>(std::min<long>(kBatch, window_ - inFlight));
                for (int i = 0; i < count; ++i) {
                    const int len = std::snprintf(texts[i], sizeof texts[i], "score=%ld;", n + i + 1);
                    parts[i] = {texts[i], static_cast<size_t>(len)};
                    messages[i] = {};
                    messages[i].msg_hdr.msg_iov = &parts[i];
                    messages[i].msg_hdr.msg_iovlen = 1;
                }
                const int done = ::sendmmsg(fd_, messages, static_cast<unsigned>(count), 0);
                if (done > 0) sent_.store(n += done, std::memory_order_relaxed);
                waiting = false;
                continue;
            }
            if (!waiting) {
                waiting = true;
                waitingSince = Clock::now();
            } else if (Clock::now() - waitingSince > std::chrono::milliseconds(50)) {
                lost_.fetch_add(inFlight);
                waiting = false;
            }
            std::this_thread::yield();
        }
    }

    int fd_ = -1;
    long window_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<long> consumed_{0};
    std::atomic<long> sent_{0};
    std::atomic<long> lost_{0};
};

}  // namespace bench
