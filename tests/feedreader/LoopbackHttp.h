#pragma once
// A small HTTP server on 127.0.0.1 for the reader's tests: it answers one
// connection at a time with what the test's responder returns, records every
// request head, and can hold an answer back or trickle it to play a stalled
// or slow server.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_http {

struct Reply {
    Reply(int s = 200, std::string b = {}, std::vector<std::string> h = {}, int delay = 0)
        : status(s), body(std::move(b)), headers(std::move(h)), delayMs(delay) {}
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra header lines
    int delayMs = 0;                   // held back this long (cut short when the server stops)
    // The body sent a byte at a time, this long apart (a server that
    // trickles), until the client goes or the server stops; 0 sends it whole.
    int trickleMs = 0;
};

class LoopbackHttp {
public:
    using Responder = std::function<Reply(const std::string& requestHead)>;
    explicit LoopbackHttp(Responder responder);
    ~LoopbackHttp();

    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    std::vector<std::string> requests() const;
    // Waits (bounded) until at least n requests have arrived.
    bool waitForRequests(std::size_t n, int seconds = 20) const;

private:
    void serve();
    void handle(int fd);

    Responder m_responder;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

}  // namespace test_http
