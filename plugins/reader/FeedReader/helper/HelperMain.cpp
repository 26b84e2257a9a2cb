// FeedReaderHelper: the process that runs the reads of the reader's worker
// (ReadHelper.h). Started by the worker with its own process id, the transfer
// bound and the connect time-out in milliseconds and the body cap in bytes;
// its socket to the worker is file 3, the alarm pipe (a failed allocation,
// a fatal signal) file 4, the memory file of large answers file 5 (/dev/null
// when the worker has none: answers then cross the socket), and it holds no
// other file of the host's. It reads one request after another until the worker closes the
// socket, running each with the request counters the worker hands it.
#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "common/CommandText.h"
#include "common/ReaderLog.h"
#include "helper/AllocationWatch.h"
#include "helper/FatalSignalWatch.h"
#include "helper/FileSizeWatch.h"
#include "run/HelperFileBound.h"
#include "run/ReadChannel.h"
#include "run/ReadRunner.h"

namespace {

constexpr int kSocket = 3;
constexpr int kAlarmPipe = 4;
constexpr int kAnswerFile = 5;

// The read's log lines go to the worker, which writes them into the reader's
// log file between its own; a line that can come once per record is counted
// here and sent once per read.
class WorkerLog : public feedreader::ReaderLogger {
protected:
    void put(int level, std::string_view message) override {
        feedreader::channel::writeAll(kSocket, feedreader::channel::logMessage(level, message));
    }
};

// A read that wrote past the file-size limit fails with that bound's reason,
// whatever the library that wrote made of the refused write.
feedreader::ReadResult fileSizeBounded(feedreader::ReadResult result) {
    if (!feedreader::helper::fileSizePassed()) return result;
    feedreader::ReadResult failed;
    failed.error = feedreader::fileBoundPassed() + "\n";
    return failed;
}

long number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    // The helper goes with the worker's thread, and with the host however it
    // ends; a worker that has gone already is noticed at once.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != static_cast<pid_t>(number(argv[1]))) return 0;
    // A worker that has gone is a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // Each thread's heap would take 64 MiB of the bounded address space.
    ::mallopt(M_ARENA_MAX, 1);
    feedreader::helper::tellFatalSignals(kAlarmPipe);

    feedreader::TransferLimits limits;
    limits.totalTimeoutMs = number(argv[2]);
    limits.connectTimeoutMs = number(argv[3]);
    limits.maxBodyBytes = static_cast<std::size_t>(number(argv[4]));
    if (limits.totalTimeoutMs <= 0 || limits.connectTimeoutMs <= 0 || number(argv[4]) <= 0) return 2;

    WorkerLog log;
    feedreader::ReadRunner runner(log, limits, {});
    feedreader::channel::AnswerRegion answers(kAnswerFile, true);
    while (std::optional<feedreader::channel::Request> request = feedreader::channel::readRequest(kSocket)) {
        feedreader::helper::watchAllocations(kAlarmPipe);
        feedreader::helper::watchFileSizes();
        feedreader::setProcessCounters(request->counters);
        feedreader::ReaderOptions options;
        options.parse(request->command);
        log.beginRead(options.LOG_LEVEL);
        const feedreader::ReadResult result = fileSizeBounded(runner.run(options));
        log.endRead();
        if (!feedreader::channel::writeResult(kSocket, result, feedreader::processCounters(), &answers)) return 0;
        // After a read past the memory bound the next one starts afresh.
        if (feedreader::helper::allocationFailed()) return 0;
    }
    return 0;
}
