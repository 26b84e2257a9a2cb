/*
 * Provides the feedback sockets without ever waiting. One UDP socket per process is made on first
 * use and bound to localUdpPort(). Each instance has a TCP connection that starts with a
 * non-blocking connect and is finished by polling in ready() on later calls, or closed after
 * kConnectTimeout. resolveDestination turns host and port into one IPv4 address, and both send
 * paths use MSG_DONTWAIT, so a full buffer fails instead of blocking.
 */
#include "FeedbackNet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fontisbase/ShownText.h"

namespace feedback {

namespace {

// made records that creation was tried, so after a failure -1 is returned from then on.
struct ProcessSocket {
    int fd = -1;
    bool made = false;
    ~ProcessSocket() {
        if (fd >= 0) ::close(fd);
    }
};

ProcessSocket& processSocket() {
    // A function-local static, so its destructor closes the socket when the process ends.
    static ProcessSocket s;
    return s;
}

std::string ownHostName() {
    char name[256] = {};
    // Passing one byte less into a zeroed buffer keeps a terminator even if the name is cut.
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

// A timeout of 0 only checks. An error or no event gives 0.
short waitEvents(int fd, short events) {
    pollfd p{fd, events, 0};
    if (::poll(&p, 1, 0) <= 0) return 0;
    return p.revents;
}

}  // namespace

int localUdpPort() {
    const char* text = std::getenv("FONTIS_FEEDBACK_PORT");
    // Unset or empty gives 8321.
    if (text == nullptr || *text == '\0') return 8321;
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    // "8000" gives 8000 and "0" gives 0, but "80x", "-1" or "70000" fall back to 8321.
    return *end == '\0' && port >= 0 && port <= 65535 ? static_cast<int>(port) : 8321;
}

int processUdpSocket() {
    ProcessSocket& s = processSocket();
    if (s.made) return s.fd;
    // Set before the attempt, so a failing socket() is not retried on every send.
    s.made = true;
    s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s.fd < 0) {
        std::printf("WSASocket() returned error: %d\n", errno);
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(localUdpPort()));
    // A failed bind is only reported. The socket is still returned and can send from a port the
    // system picks.
    if (::bind(s.fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        std::fprintf(stderr, "FeedFeedback::openSocket(): bind() failed: %d\n", errno);
    return s.fd;
}

std::optional<sockaddr_in> resolveDestination(const std::string& host, int port) {
    // The port is checked before any name lookup.
    if (port < 1 || port > 65535) {
        std::printf("FeedFeedback: destination port %d is outside 1 to 65535: nothing is sent\n", port);
        return std::nullopt;
    }
    if (host.size() > 111) {
        std::printf("FeedFeedback: destination host name longer than 111 characters: nothing is sent\n");
        return std::nullopt;
    }
    // Only the exact text "localhost" is replaced.
    const std::string name = host == "localhost" ? ownHostName() : host;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    // The AF_INET hint makes the first result an IPv4 address of sockaddr_in size, and only that
    // first result is used.
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        std::printf("FeedFeedback: cannot resolve \"%s\": nothing is sent\n", fontis::consoleText(name, '"').c_str());
        return std::nullopt;
    }
    sockaddr_in to{};
    std::memcpy(&to, found->ai_addr, sizeof to);
    ::freeaddrinfo(found);
    to.sin_family = AF_INET;
    // getaddrinfo got no service, so the port is set here, in network byte order.
    to.sin_port = htons(static_cast<uint16_t>(port));
    return to;
}

bool sendDatagram(const sockaddr_in& to, std::string_view bytes) {
    const int fd = processUdpSocket();
    if (fd < 0) return false;
    const ssize_t sent = ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A datagram sent only in part counts as a failure.
    return sent == static_cast<ssize_t>(bytes.size());
}

bool TcpConnection::connect(const sockaddr_in& to) {
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        std::printf("WSASocket() returned error: %d\n", errno);
        return false;
    }
    // An immediate success leaves connecting_ false, so ready() is true at once.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return true;
    // The connect goes on in the background. The timer starts here, and ready() finishes or
    // abandons it.
    if (errno == EINPROGRESS) {
        connecting_ = true;
        started_ = std::chrono::steady_clock::now();
        return true;
    }
    std::printf("connect() returned error: %d\n", errno);
    close();
    return false;
}

bool TcpConnection::ready() {
    if (fd_ < 0) return false;
    if (!connecting_) return true;
    // Writable means the connect attempt ended, and SO_ERROR tells whether it succeeded.
    if (waitEvents(fd_, POLLOUT) != 0) {
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
        if (error == 0) {
            connecting_ = false;
            return true;
        }
        std::printf("connect() returned error: %d\n", error);
        close();
        return false;
    }
    // Still pending after 3000 ms: the socket is closed, so open() turns false until connect() is
    // called again.
    if (std::chrono::steady_clock::now() - started_ > kConnectTimeout) {
        std::printf("connect() returned error: %d\n", ETIMEDOUT);
        close();
    }
    return false;
}

bool TcpConnection::send(std::string_view bytes) {
    if (!ready()) return false;
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return sent == static_cast<ssize_t>(bytes.size());
}

void TcpConnection::dropReplies() {
    if (!ready() || (waitEvents(fd_, POLLIN) & POLLIN) == 0) return;
    // A static buffer shared by every connection, whose contents are discarded.
    static char replies[1024];
    (void)::recv(fd_, replies, sizeof replies, MSG_DONTWAIT);
}

// Resetting both fields makes open() false and ready() return false right away.
void TcpConnection::close() {
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
    }
    fd_ = -1;
    connecting_ = false;
}

}  // namespace feedback
