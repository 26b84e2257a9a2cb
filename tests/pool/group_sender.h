#pragma once
// Sending to an IPv4 multicast group on this machine only: the group is
// joined and sent to on the loopback interface, with TTL 0.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace pool_group {

// The interface the pool plug-in's listener joins on (FONTIS_MULTICAST_INTERFACE).
inline constexpr const char* kInterface = "127.0.0.1";

inline int groupSender() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const unsigned char loop = 1;
    const unsigned char ttl = 0;
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &loopback, sizeof loopback);
    return fd;
}

inline bool sendToGroup(const char* group, int port, const std::string& text) {
    const int fd = groupSender();
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, group, &a.sin_addr);
    const ssize_t n = ::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::close(fd);
    return n == static_cast<ssize_t>(text.size());
}

// Empty when this machine can join the group and hear its own datagram; else why not.
inline std::string multicastUnavailable(const char* group, int port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    std::string reason;
    ip_mreq m{};
    ::inet_pton(AF_INET, group, &m.imr_multiaddr);
    m.imr_interface.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        reason = std::string("bind failed: ") + std::strerror(errno);
    else if (::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0)
        reason = std::string("cannot join a multicast group: ") + std::strerror(errno);
    else if (!sendToGroup(group, port, "probe"))
        reason = std::string("cannot send to a multicast group: ") + std::strerror(errno);
    else {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 500) != 1) reason = "a multicast datagram does not loop back on this machine";
    }
    ::close(fd);
    return reason;
}

}  // namespace pool_group
