#pragma once
// Non-blocking UDP listener for pool command text. One per module; polled
// from the host's plug-in thread once per frame and never waits.
//
// Datagrams arrive from any sender that can reach the bound address: bind to
// one local address (setHost) to limit who can talk to it.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fontis::net {
class DatagramBatch;
}

namespace fontis {

class DataSocket {
public:
    static constexpr int kDefaultPort = 7124;
    // Room for the text of one poll; one more byte holds the terminator.
    static constexpr std::size_t kBufferSize = 204800;
    // Longest host name or address, terminator excluded.
    static constexpr std::size_t kMaxHostLength = 31;
    // Datagrams taken in one poll besides the byte budget (the capacity), so
    // that one frame's parse stays well inside the frame; the rest wait in
    // the receive queue (raised to hold a burst of about 10,000 small
    // datagrams, within the system limit net.core.rmem_max) for the next poll.
    static constexpr int kMaxDatagramsPerPoll = 4096;

    // `capacity` is the text room of one poll (kBufferSize in the plug-in);
    // `label` is the name the messages of receive() and takeMessage() begin
    // with (the owner's).
    explicit DataSocket(std::size_t capacity = kBufferSize, std::string label = "UDP listener");
    ~DataSocket();
    DataSocket(const DataSocket&) = delete;
    DataSocket& operator=(const DataSocket&) = delete;

    // Local host name or address to bind to; "" or null = every address.
    // A name longer than kMaxHostLength is refused: the host becomes unusable
    // and bind() refuses (failure() says why) until a valid host is set.
    bool setHost(const char* host);
    const char* getHost() const { return host_; }
    // 0 switches the listener off; -1 until set.
    void setPort(int port) { port_ = port; }
    int getPort() const { return port_; }
    bool isBound() const { return bound_; }
    bool isOpen() const { return fd_ >= 0; }

    // (Re)binds: any open socket is closed first, so unread datagrams are
    // dropped. Every failure leaves no socket open and is told by failure(),
    // not printed: the owner names itself in the message. Returns isBound().
    bool bind();
    // Why the last bind() left the listener off ("" after one that bound or
    // had nothing to do): "the host name is unknown", "Address already in use
    // (error 98)", ... It never holds the host text, which the owner shows.
    const std::string& failure() const { return failure_; }
    // The local address of the last bind() that resolved one, dotted
    // ("0.0.0.0" for every address).
    const std::string& address() const { return address_; }

    // Zero-wait poll. Takes waiting datagrams (at most kMaxDatagramsPerPoll,
    // as far as they fit, read in batches) into the message, one ';' between datagrams (none
    // after one that already ends with ';'), NULs turned into ';'. A datagram
    // larger than the whole capacity is dropped with a message; one that does
    // not fit the room left waits for the next poll. True when text was read.
    bool receive();

    // The text of the last poll (terminated), and its length in bytes.
    const char* message() const { return buffer_.data(); }
    int length() const { return length_; }

    // One datagram's bytes within the message (separator excluded).
    struct Datagram {
        std::size_t offset;
        std::size_t length;
    };
    // The datagrams of the last poll in arrival order. Each keeps its own
    // meaning (a prefix counts only at a datagram's start), so callers walk
    // them rather than the joined text. takeMessage keeps them: the offsets
    // then hold for the text it moved.
    const std::vector<Datagram>& datagrams() const { return datagrams_; }

    // The receive queue the kernel granted the socket, in bytes (0 unbound).
    int receiveBufferBytes() const;

    // Moves the message into `dest` (room for `destSize` bytes, terminator
    // included) and empties it. A message that does not fit is refused with a
    // message, never cut. Returns the bytes moved (0 when none).
    int takeMessage(char* dest, std::size_t destSize);

private:
    void closeSocket();
    // Moves the pending datagram at the head of the batch into the message;
    // false when it does not fit the room left (it stays pending).
    bool takeFront(std::size_t& used);

    int fd_ = -1;
    char host_[kMaxHostLength + 1] = {};
    std::size_t refusedHostLength_ = 0;  // > 0: the last setHost was refused
    std::string failure_;
    std::string address_;
    std::string label_;
    int port_ = -1;
    std::size_t capacity_;
    std::vector<char> buffer_;
    std::vector<Datagram> datagrams_;
    std::unique_ptr<net::DatagramBatch> batch_;  // read but not yet taken
    int length_ = 0;
    bool bound_ = false;
};

}  // namespace fontis
