#pragma once
// UDP listener on an IPv4 multicast group. One per module; polled from the
// host's plug-in thread once per frame and never waits.
//
// Any sender that can reach the group can send commands to it.

#include <netinet/in.h>

#include <cstddef>
#include <memory>
#include <string>

namespace fontis {

namespace net {
class DatagramBatch;
}

class CMultiCast {
public:
    static constexpr int kDefaultPort = 7500;
    static constexpr const char* kDefaultAddress = "230.1.1.1";
    // The environment variable that names the interface the group is joined on.
    static constexpr const char* kInterfaceVariable = "FONTIS_MULTICAST_INTERFACE";
    // Longest dotted group address, terminator excluded.
    static constexpr std::size_t kMaxAddressLength = 35;
    // Datagrams handed out between two "nothing waiting" answers of
    // receive(), so a caller that loops until 0 cannot be stalled by a flood.
    // The receive queue is raised to hold a burst of about 10,000 small
    // datagrams (within the system limit net.core.rmem_max).
    static constexpr int kMaxDatagramsPerPoll = 4096;

    // `label` is the name the messages of receive() begin with (the owner's).
    explicit CMultiCast(std::string label = "multicast listener");
    virtual ~CMultiCast();
    CMultiCast(const CMultiCast&) = delete;
    CMultiCast& operator=(const CMultiCast&) = delete;

    void setPort(int port) { port_ = port; }
    int getPort() const { return port_; }
    // A text longer than kMaxAddressLength is refused and leaves no address
    // (open() then fails and failure() says why).
    bool setAddress(const char* address);
    const char* getAddress() const { return address_; }
    bool isOpen() const { return open_; }
    // The local interface on which open() joins the group and through which
    // send() leaves: its name ("lo") or an IPv4 address it holds
    // ("127.0.0.1", which keeps all multicast traffic on this machine). Null
    // or empty: the environment variable kInterfaceVariable when set, else
    // the system's choice. Returns false, says why and keeps the previous
    // choice for a text that is neither; open() refuses such a text from the
    // environment (an interface may also have gone since it was chosen).
    bool setInterface(const char* interface);
    // How the open listener names where it joined: "interface lo, 127.0.0.1",
    // "interface eth0, 192.0.2.2, the system's choice"; empty when closed.
    const std::string& joinedInterface() const { return joinedInterface_; }

    // Closes any open socket, then opens, joins the group on the chosen
    // interface (setInterface) and turns multicast loop-back on. Every failure leaves no
    // socket open and is told by failure(), not printed: the owner names
    // itself in the message. Returns isOpen().
    bool open();
    void close();
    // Why the last open() left the listener closed ("" after one that opened):
    // "the group address is too short", "cannot join the group: No such
    // device (error 19)", ... It never holds the address text.
    const std::string& failure() const { return failure_; }

    // Hands out one datagram (read in batches) into `buffer` (room for `size` bytes, terminator
    // included) and terminates it. Returns its length, 0 when nothing is
    // waiting (or kMaxDatagramsPerPoll were handed out since the last 0), -1
    // when not open or on a failure. A datagram that does not fit is dropped
    // with a message and the next one is read; empty datagrams are skipped.
    int receive(char* buffer, std::size_t size);

    // Helpers the pool plug-in does not need.
    bool leaveGroup();
    bool setTtl(int ttl);
    // Sends `length` bytes to `address`:`port` from this listener's socket.
    int send(const char* address, int port, const void* data, std::size_t length);
    static bool fillAddress(sockaddr_in& out, const char* dotted, int port);
    // The receive queue the kernel granted the socket, in bytes (0 closed).
    int receiveBufferBytes() const;

private:
    int fd_ = -1;
    int port_ = -1;
    char address_[kMaxAddressLength + 1] = {};
    std::size_t refusedAddressLength_ = 0;  // > 0: the last setAddress was refused
    std::string failure_;
    std::string label_;
    std::string interface_;  // as setInterface was given it; empty: not set
    ip_mreqn joined_{};      // the membership of the open listener
    std::string joinedInterface_;
    bool open_ = false;
    int takenSinceIdle_ = 0;
    std::unique_ptr<net::DatagramBatch> batch_;  // read but not yet handed out
};

}  // namespace fontis
