/*
 * A non-blocking UDP listener that gathers the waiting datagrams into one ';'-separated command
 * buffer per poll. bind opens the socket on port_ and the optional host given to setHost,
 * recording a failure text instead of throwing. receive fills buffer_ through takeFront from a
 * DatagramBatch, and takeMessage copies the result out once. A datagram that does not fit this
 * poll stays pending in the batch and leads the next receive; one larger than the whole buffer is
 * dropped.
 */
#include "fontis_shared/DataSocket.h"

#include "SocketIo.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace fontis {

// The byte beyond capacity holds the terminating NUL after a full buffer.
DataSocket::DataSocket(std::size_t capacity, std::string label)
    : label_(std::move(label)),
      capacity_(capacity),
      buffer_(capacity + 1, '\0'),
      batch_(std::make_unique<net::DatagramBatch>()) {}

DataSocket::~DataSocket() { closeSocket(); }

void DataSocket::closeSocket() {
    net::closeFd(fd_);
    batch_->clear();
    bound_ = false;
}

int DataSocket::receiveBufferBytes() const { return net::receiveBufferBytes(fd_); }

// Null is taken as empty, meaning every local address. A host that is too long clears the stored
// host and keeps its length, so the next bind fails with a message naming that length.
bool DataSocket::setHost(const char* host) {
    const char* text = host != nullptr ? host : "";
    const std::size_t len = std::strlen(text);
    if (len > kMaxHostLength) {
        host_[0] = '\0';
        refusedHostLength_ = len;
        return false;
    }
    std::memcpy(host_, text, len + 1);
    refusedHostLength_ = 0;
    return true;
}

bool DataSocket::bind() {
    failure_.clear();
    address_.clear();
    // Off (port 0): let go of any earlier port as well.
    closeSocket();
    // Port 0 returns false without a failure text, and any earlier socket is already closed.
    if (port_ == 0) return false;

    if (refusedHostLength_ > 0) {
        failure_ = "a host name of " + std::to_string(refusedHostLength_) + " characters is longer than " +
                   std::to_string(kMaxHostLength);
        return false;
    }
    if (port_ < 1 || port_ > 65535) {
        failure_ = "port " + std::to_string(port_) + " is out of range";
        return false;
    }

    // The socket is non-blocking, so the batch's reads never stall a poll.
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        failure_ = "no socket: " + net::errorText(errno);
        fd_ = -1;
        return false;
    }

    net::raiseReceiveBuffer(fd_);

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port_));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Without a host the socket takes every local address; with one, it uses the first IPv4
    // address the host resolves to.
    if (host_[0] != '\0') {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host_, nullptr, &hints, &found) != 0 || found == nullptr) {
            failure_ = "the host name is unknown";
            closeSocket();
            return false;
        }
        local.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }

    char address[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &local.sin_addr, address, sizeof address);
    // address_ is set even when the bind below fails.
    address_ = address;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // A port another program holds is the common case: nothing arrives
        // until it is changed.
        failure_ = net::errorText(errno);
        closeSocket();
        return false;
    }
    bound_ = true;
    return true;
}

// Appends the front datagram to buffer_ at `used`. It returns false only when the datagram does
// not fit beside what is already there, and then leaves it pending. Dropped and empty datagrams
// are popped and count as taken.
bool DataSocket::takeFront(std::size_t& used) {
    const std::size_t bytes = batch_->frontSize();
    if (bytes > capacity_ || bytes > net::DatagramBatch::kSlotSize) {
        // Could never fit; a cut command must not run.
        batch_->pop();
        std::fprintf(stderr, "%s: UDP datagram of %zu bytes dropped, larger than the %zu-byte buffer\n", label_.c_str(),
                     bytes, capacity_);
        return true;
    }
    if (bytes == 0) {
        batch_->pop();
        return true;
    }
    // A ';' joins two commands unless the buffer is empty or already ends in one. With used 3
    // holding "x=1" and the datagram "y=2", separator is 1, the buffer becomes "x=1;y=2",
    // datagrams_ gets {4, 3} and used becomes 7.
    const std::size_t separator = used > 0 && buffer_[used - 1] != ';' ? 1 : 0;
    if (used + separator + bytes > capacity_) {
        return false;  // stays pending for the next poll
    }
    if (separator != 0) {
        buffer_[used] = ';';
    }
    char* at = buffer_.data() + used + separator;
    const char* from = batch_->front();
    for (std::size_t i = 0; i < bytes; ++i) {
        // NUL bytes inside a datagram become ';', so a reader of C strings sees the rest of the
        // text.
        at[i] = from[i] == '\0' ? ';' : from[i];
    }
    batch_->pop();
    datagrams_.push_back({used + separator, bytes});
    used += separator + bytes;
    return true;
}

// Returns true when the buffer holds any text. taken counts the datagrams handled, dropped ones
// included, and caps one poll at kMaxDatagramsPerPoll.
bool DataSocket::receive() {
    if (port_ == 0 || fd_ < 0) {
        return false;
    }
    length_ = 0;
    buffer_[0] = '\0';
    datagrams_.clear();

    // Datagrams read in an earlier poll that did not fit come first.
    std::size_t used = 0;
    int taken = 0;
    bool full = false;
    while (!full && taken < kMaxDatagramsPerPoll) {
        // fill reads only when nothing is pending, and it is asked for no more datagrams than
        // remain under the cap.
        if (!batch_->pending() && batch_->fill(fd_, kMaxDatagramsPerPoll - taken) <= 0) {
            break;  // nothing more waiting
        }
        while (batch_->pending() && taken < kMaxDatagramsPerPoll) {
            if (!takeFront(used)) {
                full = true;
                break;
            }
            ++taken;
        }
    }
    buffer_[used] = '\0';
    length_ = static_cast<int>(used);
    return length_ > 0;
}

// Moves the message into dest once, since length_ is zeroed either way. A message that leaves no
// room for dest's NUL is dropped whole, never cut: 100 bytes with a destSize of 100 are dropped.
int DataSocket::takeMessage(char* dest, std::size_t destSize) {
    const int moved = length_;
    if (moved <= 0 || dest == nullptr || destSize == 0) {
        return 0;
    }
    length_ = 0;
    if (static_cast<std::size_t>(moved) >= destSize) {
        std::fprintf(stderr, "%s: UDP message of %d bytes dropped, room for %zu\n", label_.c_str(), moved,
                     destSize - 1);
        buffer_[0] = '\0';
        datagrams_.clear();
        return 0;
    }
    std::memcpy(dest, buffer_.data(), static_cast<std::size_t>(moved));
    dest[moved] = '\0';
    buffer_[0] = '\0';
    return moved;
}

}  // namespace fontis
