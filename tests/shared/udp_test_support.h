#pragma once
// Loopback helpers for the listener tests.

#include <cstddef>
#include <string_view>

namespace fontis::test {

// A UDP port the kernel just handed out on loopback and let go again, so
// tests running in parallel do not pick the same one.
int freeUdpPort();

// Number of descriptors this process has open.
int openDescriptorCount();

// Lets loopback delivery settle after a burst of sends.
void settle();

class UdpSender {
public:
    UdpSender();
    ~UdpSender();
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    // Sends the bytes (NULs included) as one datagram; true when all went.
    bool send(const char* address, int port, std::string_view bytes);

private:
    int fd_ = -1;
};

}  // namespace fontis::test
