// A stand-in for the reader's helper program whose every read writes one
// byte past the file bound the worker set for it, as a library's temporary
// file or a driver's log might, watched as the helper watches its writes
// (FileSizeWatch.h): the read fails with the bound's reason when the write
// was refused and noted, and says so when it was not.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <optional>

#include "helper/FileSizeWatch.h"
#include "run/HelperFileBound.h"
#include "run/ReadChannel.h"

namespace {

constexpr int kSocket = 3;

// One byte written at the bound, into a file of the working folder.
void writePastTheBound() {
    const char* const name = "past-the-bound";
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    (void)!::pwrite(fd, "x", 1, static_cast<off_t>(feedreader::kHelperFileBytes));
    ::close(fd);
    ::unlink(name);
}

}  // namespace

int main() {
    ::signal(SIGPIPE, SIG_IGN);
    while (std::optional<feedreader::channel::Request> request = feedreader::channel::readRequest(kSocket)) {
        feedreader::helper::watchFileSizes();
        writePastTheBound();
        feedreader::ReadResult result;
        result.error = (feedreader::helper::fileSizePassed() ? feedreader::fileBoundPassed()
                                                             : std::string("The write past the bound went through.")) +
                       "\n";
        if (!feedreader::channel::writeResult(kSocket, result, request->counters)) return 0;
    }
    return 0;
}
