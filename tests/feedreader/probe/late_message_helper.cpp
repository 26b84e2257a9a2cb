// A stand-in for the reader's helper program that turns on the worker as the
// worker stops it: it takes a request and leaves a process of its own
// behind, which holds the helper's socket, waits for the helper's end (the
// worker's stop kills it) and only then sends its last message. The worker
// reads that in the middle of the read it has stopped. The message is what
// no message is, or, with FEEDREADER_LATE_MESSAGE=shared-answer, a result
// whose answer lies in a memory file of the stand-in's own, which the
// worker cannot read.
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "run/ReadChannel.h"

namespace {

constexpr int kSocket = 3;

// Waits until no process holds the pipe's write end any more.
void waitForEnd(int readEnd) {
    char byte;
    ssize_t n;
    do n = ::read(readEnd, &byte, 1);
    while (n > 0 || (n < 0 && errno == EINTR));
}

// A result whose answer, large enough to go through a memory file, lies in
// one the worker does not hold.
void sendAnswerInOwnFile(const feedreader::RequestCounters& counters) {
    feedreader::ReadResult result;
    result.ok = true;
    result.answer.assign(feedreader::channel::kSharedAnswerBytes, 'z');
    const int file = ::memfd_create("late answer", MFD_CLOEXEC);
    if (file < 0 || ::ftruncate(file, static_cast<off_t>(result.answer.size())) != 0) return;
    feedreader::channel::AnswerRegion region(file, true);
    feedreader::channel::writeResult(kSocket, result, counters, &region);
}

}  // namespace

int main() {
    ::signal(SIGPIPE, SIG_IGN);
    // Gone with the worker, whatever becomes of the test.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const auto request = feedreader::channel::readRequest(kSocket);
    if (!request) return 0;
    int helperLives[2];
    if (::pipe(helperLives) != 0) return 1;
    if (::fork() == 0) {
        ::close(helperLives[1]);
        waitForEnd(helperLives[0]);
        const char* late = std::getenv("FEEDREADER_LATE_MESSAGE");
        if (late && std::string_view(late) == "shared-answer")
            sendAnswerInOwnFile(request->counters);
        else
            feedreader::channel::writeAll(kSocket, "?");
        return 0;
    }
    ::close(helperLives[0]);
    // The test stops the host once it sees this.
    std::ofstream("request-taken").flush();
    for (;;) ::pause();
}
