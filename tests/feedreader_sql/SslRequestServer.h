#pragma once
// A stand-in PostgreSQL server on loopback that does no more than a client
// library needs to start TLS: it takes the 8-byte SSL request and answers
// 'S' ("go ahead"), then waits for the peer to close. The client library
// sets up its TLS context (certificate, key, crypto engine) at that answer,
// before any handshake; the count of requests shows a client got that far.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace sql_test {

class SslRequestServer {
public:
    SslRequestServer() {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_listener, 8) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~SslRequestServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_listener >= 0) close(m_listener);
    }
    SslRequestServer(const SslRequestServer&) = delete;
    SslRequestServer& operator=(const SslRequestServer&) = delete;

    int port() const { return m_port; }
    int sslRequests() const { return m_requests; }

private:
    // Waits up to 100 ms for `fd` to become readable.
    bool readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 100) > 0;
    }

    void serve() {
        while (!m_stop) {
            if (!readable(m_listener)) continue;
            const int peer = accept(m_listener, nullptr, nullptr);
            if (peer < 0) continue;
            unsigned char request[8];
            std::size_t got = 0;
            while (!m_stop && got < sizeof request && readable(peer)) {
                const ssize_t n = recv(peer, request + got, sizeof request - got, 0);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            // Length 8, code 80877103: the SSL request.
            const unsigned char ssl[8] = {0, 0, 0, 8, 0x04, 0xd2, 0x16, 0x2f};
            if (got == sizeof request && std::equal(request, request + 8, ssl)) {
                ++m_requests;
                send(peer, "S", 1, MSG_NOSIGNAL);
                // The peer reads on (a handshake) or closes; either ends it here.
                char rest[512];
                for (int i = 0; !m_stop && i < 50; ++i)
                    if (readable(peer) && recv(peer, rest, sizeof rest, 0) <= 0) break;
            }
            close(peer);
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

}  // namespace sql_test
