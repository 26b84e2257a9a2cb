/*
 * Opens, watches and closes the descriptors shared with the helper. open creates each piece in
 * turn and returns at the first failure, closing everything it made along the way. alarms drains
 * the pipe and merges what it finds into m_raised, which keeps those alarms until forgetAlarms
 * clears them.
 */
#include "plugin/HelperChannel.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace feedreader {

namespace {

// Resetting to -1 lets close, the destructor and helperStarted run in any order without closing a
// descriptor twice.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

int HelperChannel::open() {
    // Without it, answers cross the socket.
    m_answerFile = channel::makeAnswerFile();
    int sockets[2] = {-1, -1}, alarms[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return closedAfterFailure();
    m_socket = sockets[0];
    m_helperSocket = sockets[1];
    // O_NONBLOCK makes a read of an empty pipe return at once instead of blocking, which is how
    // alarms() stops draining.
    if (::pipe2(alarms, O_CLOEXEC | O_NONBLOCK) != 0) return closedAfterFailure();
    m_alarms = alarms[0];
    m_helperAlarms = alarms[1];
    // Both sides get a 1 MiB buffer, the size of one piece the worker reads. The setsockopt
    // results are not checked, so a failure leaves the default buffer sizes.
    const int buffer = static_cast<int>(kHelperReadPiece);
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(m_helperSocket, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    m_answers = std::make_unique<channel::AnswerRegion>(m_answerFile, false);
    return 0;
}

int HelperChannel::closedAfterFailure() {
    // errno is saved before close(), because its ::close calls could overwrite it.
    const int error = errno;
    close();
    return error;
}

void HelperChannel::helperStarted() {
    closeFd(m_helperSocket);
    closeFd(m_helperAlarms);
}

void HelperChannel::close() {
    m_answers.reset();
    for (int* fd : {&m_socket, &m_helperSocket, &m_alarms, &m_helperAlarms, &m_answerFile}) closeFd(*fd);
}

const HelperChannel::Alarms& HelperChannel::alarms() {
    unsigned char bytes[64];
    // The loop reads until the pipe is empty, closed or failing. If several signal bytes arrive,
    // the last one wins.
    for (ssize_t n; m_alarms >= 0 && (n = ::read(m_alarms, bytes, sizeof bytes)) > 0;)
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == channel::kAllocationFailed)
                m_raised.allocationFailed = true;
            else if (bytes[i] > 0 && bytes[i] < NSIG)
                m_raised.fatalSignal = bytes[i];
        }
    return m_raised;
}

// The pipe is drained first, so alarms still waiting from the previous read are cleared along with
// m_raised.
void HelperChannel::forgetAlarms() {
    alarms();
    m_raised = {};
}

}  // namespace feedreader
