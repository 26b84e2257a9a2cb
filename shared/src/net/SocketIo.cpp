#include "SocketIo.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fontis::net {

Readiness pollReadable(int fd) {
    pollfd p{};
    p.fd = fd;
    p.events = POLLIN;
    const int rc = ::poll(&p, 1, 0);
    if (rc < 0 || (rc > 0 && (p.revents & POLLNVAL) != 0)) {
        return Readiness::Failed;
    }
    return rc > 0 && (p.revents & (POLLIN | POLLERR)) != 0 ? Readiness::Ready : Readiness::Idle;
}

ssize_t peekDatagramSize(int fd) {
    char probe = 0;
    return ::recv(fd, &probe, 1, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
}

void discardDatagram(int fd) {
    char sink = 0;
    (void)::recv(fd, &sink, 1, MSG_DONTWAIT);
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
}

}  // namespace fontis::net
