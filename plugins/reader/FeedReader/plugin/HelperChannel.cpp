#include "plugin/HelperChannel.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace feedreader {

namespace {

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

int HelperChannel::open() {
    // Without it, answers cross the socket.
    m_answerFile = channel::makeAnswerFile();
    int sockets[2] = {-1, -1}, words[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return closedAfterFailure();
    m_socket = sockets[0];
    m_helperSocket = sockets[1];
    if (::pipe2(words, O_CLOEXEC | O_NONBLOCK) != 0) return closedAfterFailure();
    m_words = words[0];
    m_helperWords = words[1];
    const int buffer = static_cast<int>(kHelperReadPiece);
    ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(m_helperSocket, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    m_answers = std::make_unique<channel::AnswerRegion>(m_answerFile, false);
    return 0;
}

int HelperChannel::closedAfterFailure() {
    const int error = errno;
    close();
    return error;
}

void HelperChannel::helperStarted() {
    closeFd(m_helperSocket);
    closeFd(m_helperWords);
}

void HelperChannel::close() {
    m_answers.reset();
    for (int* fd : {&m_socket, &m_helperSocket, &m_words, &m_helperWords, &m_answerFile}) closeFd(*fd);
}

const HelperChannel::Word& HelperChannel::heard() {
    unsigned char bytes[64];
    for (ssize_t n; m_words >= 0 && (n = ::read(m_words, bytes, sizeof bytes)) > 0;)
        for (ssize_t i = 0; i < n; ++i) {
            if (bytes[i] == channel::kAllocationFailed)
                m_heard.allocationFailed = true;
            else if (bytes[i] > 0 && bytes[i] < NSIG)
                m_heard.fatalSignal = bytes[i];
        }
    return m_heard;
}

void HelperChannel::forgetWords() {
    heard();
    m_heard = {};
}

}  // namespace feedreader
