#pragma once
// The sockets of the feedback plug-in: one UDP socket for the whole process
// and a TCP connection per instance. Nothing here waits: a TCP connection is
// made without blocking and finishes (or times out) on later calls.

#include <netinet/in.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace feedback {

// Local port of the process UDP socket: FONTIS_FEEDBACK_PORT, default 8321
// (0 lets the system choose, so several processes can run side by side).
int localUdpPort();

// The process UDP socket, made and bound (every address, localUdpPort())
// on the first call; -1 when it could not be made. Closed at unload.
int processUdpSocket();

// The IPv4 address of `host` (the conventional local name is the machine's
// own host name) with `port`; nothing, with a message, when the name does not
// resolve, is longer than 111 characters, or the port is outside 1..65535.
std::optional<sockaddr_in> resolveDestination(const std::string& host, int port);

// Sends the bytes as one datagram from the process socket; false on failure.
bool sendDatagram(const sockaddr_in& to, std::string_view bytes);

class TcpConnection {
public:
    // How long a connection may take to come up.
    static constexpr std::chrono::milliseconds kConnectTimeout{3000};

    ~TcpConnection() { close(); }

    // Starts connecting (closing any former connection); false when the
    // socket could not even be made or the peer refused at once.
    bool connect(const sockaddr_in& to);
    // True once connected; a connection still coming up is checked without
    // waiting, and one that failed or timed out is closed with a message.
    bool ready();
    bool open() const { return fd_ >= 0; }
    // Sends all bytes without waiting; false when not connected or the send failed.
    bool send(std::string_view bytes);
    // Reads and drops whatever the peer sent, at most 1024 bytes.
    void dropReplies();
    void close();

private:
    int fd_ = -1;
    bool connecting_ = false;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace feedback
