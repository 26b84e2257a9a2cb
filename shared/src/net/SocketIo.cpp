/*
 * Implements the socket helpers that both listeners share, plus the DatagramBatch reader. A batch
 * owns one arena of kSlots slots of kSlotSize bytes, with one iovec pointing at each slot, so fill
 * can read many datagrams in a single recvmmsg call. front, frontSize and pop then walk those
 * datagrams until pending turns false.
 */
#include "SocketIo.h"

#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fontis::net {

std::string errorText(int err) { return std::string(std::strerror(err)) + " (error " + std::to_string(err) + ")"; }

Readiness pollReadable(int fd) {
    pollfd p{};
    p.fd = fd;
    p.events = POLLIN;
    const int rc = ::poll(&p, 1, 0);
    // A zero timeout never blocks. POLLNVAL, meaning the fd is not open, and a poll failure both
    // give Failed; POLLERR counts as Ready so that the next read reports the error.
    if (rc < 0 || (rc > 0 && (p.revents & POLLNVAL) != 0)) {
        return Readiness::Failed;
    }
    return rc > 0 && (p.revents & (POLLIN | POLLERR)) != 0 ? Readiness::Ready : Readiness::Idle;
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
}

void raiseReceiveBuffer(int fd) {
    const int bytes = kReceiveBufferRequest;
    // SO_RCVBUFFORCE needs privilege; without it SO_RCVBUF is tried, and its result is ignored.
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0) {
        (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
}

int receiveBufferBytes(int fd) {
    int bytes = 0;
    socklen_t size = sizeof bytes;
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, &size) == 0 ? bytes : 0;
}

DatagramBatch::DatagramBatch()
    : arena_(std::make_unique_for_overwrite<char[]>(kSlots * kSlotSize)),
      headers_(std::make_unique<::mmsghdr[]>(kSlots)),
      parts_(std::make_unique<::iovec[]>(kSlots)) {
    // Each iovec is fixed to its own slot once here; fill only points the headers at them.
    for (int i = 0; i < kSlots; ++i) {
        parts_[i].iov_base = arena_.get() + static_cast<std::size_t>(i) * kSlotSize;
        parts_[i].iov_len = kSlotSize;
    }
}

DatagramBatch::~DatagramBatch() = default;

int DatagramBatch::fill(int fd, int most) {
    // Refusing to read while datagrams are pending keeps the unread ones from being overwritten in
    // their slots.
    if (pending()) {
        return 0;
    }
    clear();
    // A most of 100 asks for 64 datagrams; 0 or less reads nothing.
    const int want = std::clamp(most, 0, kSlots);
    if (want == 0) {
        return 0;
    }
    for (int i = 0; i < want; ++i) {
        // The headers are reset on each call because recvmmsg writes each one's msg_len and flags.
        headers_[i] = ::mmsghdr{};
        headers_[i].msg_hdr.msg_iov = &parts_[i];
        headers_[i].msg_hdr.msg_iovlen = 1;
    }
    // MSG_TRUNC: each length is the datagram's real size, so a cut would show.
    const int got = ::recvmmsg(fd, headers_.get(), static_cast<unsigned>(want), MSG_DONTWAIT | MSG_TRUNC, nullptr);
    if (got < 0) {
        // No datagram waiting gives 0, not a failure.
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
    count_ = got;
    return got;
}

// Valid only while pending() holds; next_ indexes the datagram to hand out.
const char* DatagramBatch::front() const { return static_cast<const char*>(parts_[next_].iov_base); }

std::size_t DatagramBatch::frontSize() const { return headers_[next_].msg_len; }

}  // namespace fontis::net
