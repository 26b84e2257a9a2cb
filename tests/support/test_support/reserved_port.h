#pragma once
// A UDP port for a listener under test, reserved for the test program's life.
//
// The pool plug-in listens only on ports 7100 to 8999 (its parameter's
// limits), so the kernel cannot pick one. Test programs run in parallel take
// their ports here: each holds an exclusive lock on a file named after the
// port, in a folder all of them share, until the program ends, so no two
// running tests get the same port; a probe bind passes over ports that
// something else on the machine holds now.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

inline constexpr int kPoolPortEnd = 9000;  // one past the pool listener's last port

inline bool udpPortFreeNow(int port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return free;
}

inline std::filesystem::path portLockFolder() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "fontis-test-ports";
    std::error_code ec;
    if (fs::create_directories(folder, ec)) fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit, ec);
    return folder;
}

// A port from `from` up to 8999 that no other running test holds and nothing
// on the machine is bound to; 0 (and a test failure) when none is left.
inline int reserveUdpPort(int from = 7100) {
    const std::filesystem::path folder = portLockFolder();
    const int span = kPoolPortEnd - from;
    if (span <= 0) {
        ADD_FAILURE() << "no UDP port to reserve from " << from << ": the listener's last is " << kPoolPortEnd - 1;
        return 0;
    }
    // Programs start looking in different places, so they seldom contend.
    const int start = static_cast<int>(::getpid() % span);
    for (int i = 0; i < span; ++i) {
        const int port = from + (start + i) % span;
        const int lock = ::open((folder / std::to_string(port)).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (lock < 0) continue;
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0 && udpPortFreeNow(port)) return port;  // the lock stays held
        ::close(lock);
    }
    ADD_FAILURE() << "no UDP port left between " << from << " and " << kPoolPortEnd - 1;
    return 0;
}

// Holds a port a test cannot choose (a scene printed in a README names its
// own) for the program's life, waiting while another test program holds it,
// so that no test is given it meanwhile.
inline void holdNamedUdpPort(int port) {
    const int lock = ::open((portLockFolder() / std::to_string(port)).c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) ADD_FAILURE() << "the lock of UDP port " << port << " cannot be taken";
}

}  // namespace test_support
