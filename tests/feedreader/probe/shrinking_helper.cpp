// A stand-in for the reader's helper program that turns on the worker as a
// helper taken over by what it reads could: it answers every request with a
// large answer in the memory file and shrinks the file to nothing before the
// worker copies the answer out. A worker whose copy met the missing pages
// would die of SIGBUS; the file's seals refuse the shrink.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "run/ReadChannel.h"

namespace {

constexpr int kSocket = 3;
constexpr int kAnswerFile = 5;

// The result's message as the helper sends it, the answer written into the
// memory file meanwhile.
std::string resultInFile(const feedreader::ReadResult& result, const feedreader::RequestCounters& counters,
                         feedreader::channel::AnswerRegion& answers) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return {};
    feedreader::channel::writeResult(pair[0], result, counters, &answers);
    ::close(pair[0]);
    std::string message;
    char piece[4096];
    for (ssize_t n; (n = ::read(pair[1], piece, sizeof piece)) > 0;) message.append(piece, static_cast<std::size_t>(n));
    ::close(pair[1]);
    return message;
}

}  // namespace

int main() {
    ::signal(SIGPIPE, SIG_IGN);
    feedreader::channel::AnswerRegion answers(kAnswerFile, true);
    while (std::optional<feedreader::channel::Request> request = feedreader::channel::readRequest(kSocket)) {
        feedreader::ReadResult result;
        result.ok = true;
        result.answer = std::string(std::size_t{1} << 20, 'y') + "shrunk-end";
        const std::string message = resultInFile(result, request->counters, answers);
        (void)!::ftruncate(kAnswerFile, 0);
        if (!feedreader::channel::writeAll(kSocket, message)) return 0;
    }
    return 0;
}
