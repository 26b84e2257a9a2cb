#pragma once
// Small POSIX socket steps shared by the UDP and multicast listeners.

#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

namespace fontis::net {

enum class Readiness { Ready, Idle, Failed };

// Zero-wait readability test.
Readiness pollReadable(int fd);

// "Address already in use (error 98)": a system error as the listeners' failures name it.
std::string errorText(int err);

// Closes `fd` when open and marks it -1.
void closeFd(int& fd);

// Receive queue both listeners ask for: room for a burst of about 10,000
// small datagrams (the kernel charges about 830 bytes for each). The kernel
// doubles the request and, unless the process may override it
// (CAP_NET_ADMIN), caps it at the system limit net.core.rmem_max.
inline constexpr int kReceiveBufferRequest = 8 * 1024 * 1024;

// Asks for kReceiveBufferRequest bytes of receive queue (SO_RCVBUFFORCE when
// permitted, else SO_RCVBUF within net.core.rmem_max). Never fails the caller.
void raiseReceiveBuffer(int fd);

// The receive queue the kernel granted, in bytes (0 on a failure).
int receiveBufferBytes(int fd);

// Datagrams read with one recvmmsg call and handed out one at a time. Each
// slot holds the largest IPv4 datagram, so nothing is ever cut; a datagram is
// reported with its real size, and one larger than a caller's limit is
// refused by the caller, never shortened.
class DatagramBatch {
public:
    static constexpr int kSlots = 64;
    static constexpr std::size_t kSlotSize = 65536;

    DatagramBatch();
    ~DatagramBatch();
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    // True while datagrams of the last read are still to be handed out.
    bool pending() const { return next_ < count_; }
    // Reads up to `most` (at most kSlots) waiting datagrams without waiting;
    // only when nothing is pending. Returns the count read, 0 when nothing
    // waits, -1 on a failure (errno kept).
    int fill(int fd, int most);
    // The next pending datagram: its bytes and its real size.
    const char* front() const;
    std::size_t frontSize() const;
    void pop() { ++next_; }
    // Forgets every pending datagram (the socket was closed).
    void clear() { next_ = count_ = 0; }

private:
    std::unique_ptr<char[]> arena_;  // kSlots * kSlotSize, pages touched only as used
    std::unique_ptr<struct ::mmsghdr[]> headers_;
    std::unique_ptr<struct ::iovec[]> parts_;
    int next_ = 0;
    int count_ = 0;
};

}  // namespace fontis::net
