#pragma once
// A real FTP server on 127.0.0.1 for the reader's tests: pyftpdlib serving a
// folder read-only, started on a free port and stopped with the object.
// With a user name only that user may log in; without, anyone anonymously.

#include <sys/types.h>

#include <string>

namespace test_ftp {

class LoopbackFtp {
public:
    explicit LoopbackFtp(const std::string& folder, const std::string& user = "", const std::string& password = "");
    ~LoopbackFtp();
    LoopbackFtp(const LoopbackFtp&) = delete;
    LoopbackFtp& operator=(const LoopbackFtp&) = delete;

    // False (with the reason in failure()) when the server did not come up.
    bool ready() const { return m_port > 0; }
    const std::string& failure() const { return m_failure; }
    int port() const { return m_port; }
    // "ftp://127.0.0.1:PORT/" followed by the path.
    std::string url(const std::string& path) const;

private:
    bool start(const std::string& folder, const std::string& user, const std::string& password, int port);
    void stop();

    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_failure;
};

}  // namespace test_ftp
