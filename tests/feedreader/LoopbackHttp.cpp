/*
 * Runs a one-connection-at-a-time HTTP server on a loopback port the kernel picks. The constructor
 * binds and listens, reads the chosen port back, and starts a thread running serve. serve accepts
 * connections and hands each to handle on that same thread. handle splits the stream into request
 * heads, records each under the mutex that requests reads, and writes the responder's reply. The
 * destructor sets m_stop, which the polls and sleeps check at least every 20 ms, so the join can
 * return.
 */
#include "LoopbackHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace test_http {

namespace {

// Any status not listed gets the generic phrase, so 500 is sent as "HTTP/1.1 500 Status".
const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 407:
            return "Proxy Authentication Required";
        default:
            return "Status";
    }
}

}  // namespace

LoopbackHttp::LoopbackHttp(Responder responder) : m_responder(std::move(responder)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port; getsockname then reads the real one into m_port.
    addr.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 16);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttp::~LoopbackHttp() {
    // m_stop is set before the join so serve and handle leave their loops; the listening socket is
    // closed only after the thread is done with it.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

std::string LoopbackHttp::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttp::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Polls every 5 ms, copying the list under the mutex each time.
bool LoopbackHttp::waitForRequests(std::size_t n, int seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (requests().size() >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void LoopbackHttp::serve() {
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        // A timeout or error just loops, so m_stop is checked at least every 20 ms.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        handle(fd);
        ::close(fd);
    }
}

void LoopbackHttp::handle(int fd) {
    // Keeps answering on the connection until the client closes it.
    std::string buffer;
    while (!m_stop) {
        std::size_t headEnd;
        // Only heads are read; bytes after the blank line stay in buffer as the start of the next
        // head.
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) {
                if (m_stop) return;
                continue;
            }
            char chunk[4096];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            // A return of 0 means the client closed; serve then closes fd.
            if (n <= 0) return;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        const std::string head = buffer.substr(0, headEnd + 4);
        buffer.erase(0, headEnd + 4);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(head);
        }
        // The responder runs outside the mutex.
        const Reply reply = m_responder(head);
        for (int waited = 0; waited < reply.delayMs && !m_stop; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        for (const std::string& h : reply.headers) out += h + "\r\n";
        out += "\r\n";
        // With trickling, only the head goes first. The body then follows a byte per trickleMs,
        // waited in 10 ms steps. For example, 5 bytes at 100 ms take about 500 ms.
        if (reply.trickleMs == 0) out += reply.body;
        // MSG_NOSIGNAL turns a send to a closed client into an error return instead of SIGPIPE.
        if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL) < 0) return;
        for (std::size_t at = 0; reply.trickleMs > 0 && at < reply.body.size(); ++at) {
            for (int waited = 0; waited < reply.trickleMs; waited += 10) {
                if (m_stop) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (::send(fd, reply.body.data() + at, 1, MSG_NOSIGNAL) < 0) return;
        }
    }
}

}  // namespace test_http
