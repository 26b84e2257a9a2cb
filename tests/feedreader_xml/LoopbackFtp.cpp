/*
 * Runs a pyftpdlib server as a child process on the loopback address for tests, and stops it when
 * the object goes away. The constructor asks freePort for a port, and start spawns the interpreter
 * with its output sent to /dev/null. start then polls greets until the child answers "220", the
 * child exits, or 30 s pass. Only a successful start sets m_port, which is what ready() checks;
 * every failure leaves its reason in m_failure. stop and the destructor end the child through
 * m_pid with SIGTERM and then reap it.
 */
#include "LoopbackFtp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

// The process environment, handed unchanged to the spawned interpreter.
extern char** environ;

namespace test_ftp {

namespace {

// The port is converted to network byte order; port 0 asks bind to pick one.
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A port the system hands out now; the server binds it a moment later.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Returns 0 on any failure, and the constructor skips a 0 port.
    if (fd < 0) return 0;
    sockaddr_in a = loopback(0);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// True once the server on the port greets a connection with "220".
bool greets(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // A 2 s receive timeout keeps a server that accepts but never writes from stalling the poll.
    timeval wait{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in a = loopback(port);
    bool ok = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        char banner[4] = {};
        // MSG_WAITALL waits for all three bytes, and the zeroed fourth byte keeps banner
        // terminated.
        ok = ::recv(fd, banner, 3, MSG_WAITALL) == 3 && std::strncmp(banner, "220", 3) == 0;
        ::send(fd, "QUIT\r\n", 6, MSG_NOSIGNAL);
    }
    ::close(fd);
    return ok;
}

}  // namespace

LoopbackFtp::LoopbackFtp(const std::string& folder, const std::string& user, const std::string& password) {
    if (std::string(FONTIS_FTP_PYTHON).empty()) {
        m_failure = "no python3 with pyftpdlib (install python3-pyftpdlib, see scripts/deps.sh)";
        return;
    }
    // Another process may take the free port first: a few tries.
    for (int attempt = 0; attempt < 5 && !ready(); ++attempt) {
        const int port = freePort();
        // m_port is set only when the server greeted, which also ends the loop through ready().
        if (port > 0 && start(folder, user, password, port)) m_port = port;
    }
}

LoopbackFtp::~LoopbackFtp() { stop(); }

std::string LoopbackFtp::url(const std::string& path) const {
    return "ftp://127.0.0.1:" + std::to_string(m_port) + "/" + path;
}

bool LoopbackFtp::start(const std::string& folder, const std::string& user, const std::string& password, int port) {
    std::vector<std::string> args = {FONTIS_FTP_PYTHON,    "-m", "pyftpdlib", "-i", "127.0.0.1", "-p",
                                     std::to_string(port), "-d", folder};
    // Without a user name no credentials are passed, so the server takes anonymous logins.
    if (!user.empty()) args.insert(args.end(), {"-u", user, "-P", password});
    std::vector<char*> argv;
    // These pointers point into the strings in args, so args must stay alive until posix_spawn
    // returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The server's own log lines stay out of the test output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_pid = -1;
        m_failure = std::string("cannot start the FTP server: ") + std::strerror(rc);
        return false;
    }
    // Up to 30 s for the interpreter to start (slow under a loaded machine).
    for (int i = 0; i < 300; ++i) {
        int status = 0;
        // WNOHANG reaps a child that already exited, for example because the port was taken, so
        // the constructor can try again.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_failure = "the FTP server ended before it greeted";
            return false;
        }
        if (greets(port)) return true;
        ::usleep(100000);
    }
    m_failure = "the FTP server did not greet on port " + std::to_string(port);
    // Kills the child that never greeted, so a retry does not leave it running.
    stop();
    return false;
}

void LoopbackFtp::stop() {
    // Does nothing when no child is running, so the destructor is harmless after a failed start or
    // an earlier stop.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // Retries when a signal interrupts waitpid, so the child is always reaped and does not stay a
    // zombie.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    m_pid = -1;
}

}  // namespace test_ftp
