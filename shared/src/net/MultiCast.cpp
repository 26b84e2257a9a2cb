/*
 * A non-blocking multicast listener that can also send. setAddress, setInterface and the port come
 * first. open then binds every local address on the port with address reuse, joins the group on
 * the chosen interface and records that membership for leaveGroup. receive hands out one datagram
 * per call from a DatagramBatch and returns 0 after kMaxDatagramsPerPoll of them so a per-frame
 * loop ends. open keeps each failure as text through its fail lambda, which also closes the
 * socket.
 */
#include "fontis_shared/MultiCast.h"

#include "MulticastInterface.h"
#include "SocketIo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fontis {

namespace {

constexpr std::size_t kShortestGroupAddress = 9;  // "224.0.0.1"

// Only dotted IPv4 text is accepted; inet_pton returns 1 on success.
bool groupAddress(const char* address, in_addr& group) { return ::inet_pton(AF_INET, address, &group) == 1; }

// Where the group is joined: the interface chosen with setInterface, else the
// environment's, else the system's choice.
bool chosenInterface(const std::string& chosen, net::MulticastInterface& out, std::string& why) {
    // An interface set with setInterface wins outright. An unset or empty environment variable
    // gives the system's choice, since empty text reads as that.
    if (!chosen.empty()) return net::readMulticastInterface(chosen, out, why);
    const char* env = std::getenv(CMultiCast::kInterfaceVariable);
    if (net::readMulticastInterface(env != nullptr ? env : "", out, why)) return true;
    // Prefixes the variable's name, so the message shows where the refused text came from.
    why = std::string(CMultiCast::kInterfaceVariable) + ": " + why;
    return false;
}

}  // namespace

CMultiCast::CMultiCast(std::string label) : label_(std::move(label)), batch_(std::make_unique<net::DatagramBatch>()) {}

CMultiCast::~CMultiCast() { close(); }

int CMultiCast::receiveBufferBytes() const { return net::receiveBufferBytes(fd_); }

// Null is taken as empty. An address that is too long clears the stored address and keeps its
// length, so open then fails naming that length.
bool CMultiCast::setAddress(const char* address) {
    const char* text = address != nullptr ? address : "";
    const std::size_t len = std::strlen(text);
    if (len > kMaxAddressLength) {
        address_[0] = '\0';
        refusedAddressLength_ = len;
        return false;
    }
    std::memcpy(address_, text, len + 1);
    refusedAddressLength_ = 0;
    return true;
}

// The text is checked now against the machine's interfaces, but it is stored as text and read
// again in open. On refusal the earlier choice stays and the reason is printed.
bool CMultiCast::setInterface(const char* interface) {
    const std::string text = interface != nullptr ? interface : "";
    net::MulticastInterface read;
    std::string why;
    if (!net::readMulticastInterface(text, read, why)) {
        std::printf("%s: %s\n", label_.c_str(), why.c_str());
        std::fflush(stdout);
        return false;
    }
    interface_ = text;
    return true;
}

// Sets the family and port even when it returns false. It is false for null text, for a port
// outside 1-65535, and for text that is not IPv4.
bool CMultiCast::fillAddress(sockaddr_in& out, const char* dotted, int port) {
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<std::uint16_t>(port));
    return dotted != nullptr && port > 0 && port <= 65535 && ::inet_pton(AF_INET, dotted, &out.sin_addr) == 1;
}

bool CMultiCast::open() {
    // Closing first also covers a reopen that fails below: no socket is left behind.
    close();
    failure_.clear();
    const auto fail = [this](std::string why) {
        failure_ = std::move(why);
        close();
        return false;
    };
    if (refusedAddressLength_ > 0)
        return fail("a group address of " + std::to_string(refusedAddressLength_) + " characters is longer than " +
                    std::to_string(kMaxAddressLength));
    if (port_ <= 0 || port_ > 65535) return fail("port " + std::to_string(port_) + " is out of range");
    // Shorter text cannot be a dotted group address; a longer malformed one is caught by
    // groupAddress below.
    if (std::strlen(address_) < kShortestGroupAddress) return fail("the group address is too short");

    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        fd_ = -1;
        return fail("no socket: " + net::errorText(errno));
    }
    const int on = 1;
    // Address reuse lets other listeners bind the same port to receive the same group.
    if (::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        return fail("cannot share the port: " + net::errorText(errno));
    net::raiseReceiveBuffer(fd_);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port_));
    // The socket is bound to every local address on the port; the group is joined separately
    // below.
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return fail(net::errorText(errno));

    in_addr group{};
    if (!groupAddress(address_, group)) return fail("the group address is no IPv4 address");
    net::MulticastInterface interface;
    std::string why;
    if (!chosenInterface(interface_, interface, why)) return fail(why);
    const ip_mreqn request = net::membershipRequest(group, interface);
    if (::setsockopt(fd_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) != 0)
        return fail("cannot join the group: " + net::errorText(errno));
    // Index 0 means no interface was chosen. IP_MULTICAST_IF is then left to the system, and the
    // description asks the route which interface that is.
    const bool systemChoice = interface.index == 0;
    if (!systemChoice && ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &request, sizeof request) != 0)
        return fail("cannot use the multicast interface: " + net::errorText(errno));
    joined_ = request;
    joinedInterface_ = net::describeInterface(systemChoice ? net::systemChoiceFor(group) : interface, systemChoice);

    // Loop-back lets senders on this host reach the listeners here. ENOPROTOOPT is only reported;
    // any other failure fails open.
    if (::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &on, sizeof on) != 0) {
        const int err = errno;
        if (err == ENOPROTOOPT) {
            std::printf("Set loop back failed NO LOOP_BACK ON NT  %d\n", err);
            std::fflush(stdout);
        } else {
            return fail("cannot switch loop-back on: " + net::errorText(err));
        }
    }
    open_ = true;
    takenSinceIdle_ = 0;
    return true;
}

void CMultiCast::close() {
    net::closeFd(fd_);
    joinedInterface_.clear();
    batch_->clear();
    open_ = false;
    takenSinceIdle_ = 0;
}

// Returns the datagram's length with buffer NUL-terminated. It returns 0 when nothing waits or the
// per-poll cap is reached, and -1 when the socket is not open or a read fails. A datagram larger
// than size - 1 is dropped with a message, and the next one is tried.
int CMultiCast::receive(char* buffer, std::size_t size) {
    if (!open_ || fd_ < 0 || buffer == nullptr || size == 0) {
        return -1;
    }
    const std::size_t room = size - 1;
    for (;;) {
        if (takenSinceIdle_ >= kMaxDatagramsPerPoll) {
            // Let the caller's loop end; the rest is read on the next frame.
            takenSinceIdle_ = 0;
            return 0;
        }
        if (!batch_->pending()) {
            const int got = batch_->fill(fd_, kMaxDatagramsPerPoll - takenSinceIdle_);
            if (got < 0) {
                std::printf("%s: receive group failed\n", label_.c_str());
                std::fflush(stdout);
                return -1;
            }
            if (got == 0) {
                takenSinceIdle_ = 0;
                return 0;
            }
        }
        // The count rises before the size checks, so dropped and empty datagrams also use up the
        // per-poll cap.
        ++takenSinceIdle_;
        const std::size_t got = batch_->frontSize();
        if (got > room || got > net::DatagramBatch::kSlotSize) {
            batch_->pop();
            buffer[0] = '\0';
            std::printf("%s: multicast datagram of %zu bytes dropped, larger than the %zu-byte buffer\n",
                        label_.c_str(), got, room);
            std::fflush(stdout);
            continue;
        }
        if (got == 0) {
            batch_->pop();
            continue;
        }
        std::memcpy(buffer, batch_->front(), got);
        batch_->pop();
        buffer[got] = '\0';
        return static_cast<int>(got);
    }
}

// Drops the membership that open recorded in joined_; it fails when no socket is open.
bool CMultiCast::leaveGroup() {
    if (fd_ < 0 || ::setsockopt(fd_, IPPROTO_IP, IP_DROP_MEMBERSHIP, &joined_, sizeof joined_) != 0) {
        std::printf("join group failed\n");
        std::fflush(stdout);
        return false;
    }
    return true;
}

// Sets the multicast TTL for datagrams sent from fd_, so it needs an open socket.
bool CMultiCast::setTtl(int ttl) {
    const int value = ttl;
    if (fd_ < 0 || ::setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &value, sizeof value) != 0) {
        std::printf("Set ttl failed\n");
        std::fflush(stdout);
        return false;
    }
    return true;
}

// Sends through the listening socket to any address and port. Returns the bytes sent, or -1 when
// no socket is open or the address is not IPv4.
int CMultiCast::send(const char* address, int port, const void* data, std::size_t length) {
    sockaddr_in to{};
    if (fd_ < 0 || data == nullptr || !fillAddress(to, address, port)) {
        return -1;
    }
    return static_cast<int>(::sendto(fd_, data, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to));
}

}  // namespace fontis
