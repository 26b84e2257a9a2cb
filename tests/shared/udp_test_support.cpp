/*
 * Loopback UDP helpers for the listener tests: a port number the kernel picks, the count of this
 * process's open descriptors, a fixed 20 ms pause, and a sender whose socket `UdpSender` owns and
 * closes in its destructor. Copies are deleted so only one object closes the socket.
 */
#include "udp_test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fontis::test {

int freeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        return -1;
    }
    // `sin_port` stays 0 from zero-initialisation, so bind asks the kernel for any free port, and
    // getsockname reads back which one it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    // -1 when socket, bind or getsockname failed.
    return port;
}

int openDescriptorCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

UdpSender::UdpSender() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    // Datagrams to a multicast group leave through loopback only, with TTL 0:
    // the tests never send anything off this machine.
    if (fd_ >= 0) {
        in_addr loopback{};
        loopback.s_addr = htonl(INADDR_LOOPBACK);
        const unsigned char ttl = 0;
        ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback);
        ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    }
}

UdpSender::~UdpSender() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool UdpSender::send(const char* address, int port, std::string_view bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    // `address` must be dotted IPv4 text: inet_pton returns 1 only then.
    if (fd_ < 0 || ::inet_pton(AF_INET, address, &to.sin_addr) != 1) {
        return false;
    }
    const ssize_t sent =
        ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // Anything other than the full size, including -1 on error, counts as failure.
    return sent == static_cast<ssize_t>(bytes.size());
}

}  // namespace fontis::test
