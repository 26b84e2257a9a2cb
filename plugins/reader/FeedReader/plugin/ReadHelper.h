#pragma once
// The reader's helper process: a program of the reader (FeedReaderHelper,
// beside the module) that runs the whole work of every read on outside data
// (the transfer, the parse, the query through its driver, the evaluation,
// the walk, the writing of the answer text), so that nothing that work runs
// can hold the worker, the host's memory or the host's stop.
//
// The worker starts the helper once (HelperLaunch.h; ChildProcess.h: held by
// its process descriptor, with the helper's descriptors only and every
// signal at its default) and hands it one read after another over a socket
// (HelperExchange.h), with the process's request counters
// (RequestCounters.h); the helper runs each within the read's deadline
// (ReadRunner.h) and sends back the read's log lines as they come and then
// its result. The worker keeps the bounds from outside, needing nothing
// from the helper:
//  - time: when the read has not answered a grace after its deadline, the
//    worker kills the helper (SIGKILL, then a wait), the read fails with the
//    bound's reason, and the next read starts a new helper;
//  - memory: the helper's address space is limited (RLIMIT_AS, set by the
//    worker's start of it, before the program runs) to kHelperMemoryBytes,
//    or the host's own hard limit where that is lower (helperMemoryBytes);
//    past it an allocation fails, the worker ends the helper at once, and
//    the read fails with that bound's reason;
//  - disk: the helper's file size is limited (RLIMIT_FSIZE) to
//    kHelperFileBytes (HelperFileBound.h), the helper's own limit when it
//    is lower; a write past it fails, and the helper fails the read;
//  - the answer: the worker reads at most channel::kMaxAnswerBytes of it and
//    ends the helper past that;
//  - the stop: stop() kills the helper at once, whatever it is doing, and
//    the read says the stop, whatever else cut it short.
// A helper that ends any other way fails the read with the way it ended. The
// helper dies with the worker's thread, and with the host (the parent-death
// signal, asked for by the helper itself).
//
// The helper reads its ODBC set-up from a folder of its own (DriverSetup.h):
// the system's drivers and data sources without the settings that make a
// driver or the driver manager write a log.

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "plugin/ChildProcess.h"
#include "plugin/HelperChannel.h"
#include "plugin/HelperExchange.h"
#include "plugin/HelperLaunch.h"
#include "run/ReadChannel.h"
#include "transport/Transport.h"

namespace feedreader {

class DriverSetup;
class ReaderLogger;

// How long after the read's deadline the worker waits for the helper's own
// end of the read (which gives the specific reason) before it kills it.
inline constexpr std::chrono::milliseconds kHelperGrace{2000};

// The reasons a read ended by the helper's bounds gives; `bytes` the
// address space the helper had.
std::string memoryBoundPassed(std::size_t bytes);
std::string answerBoundPassed();

class ReadHelper {
public:
    // `program` is the helper program; `limits` the bounds of every read;
    // a driver log that some setting still turns on goes to `logFolder`.
    ReadHelper(std::string program, const TransferLimits& limits, const std::string& logFolder);
    ~ReadHelper();
    ReadHelper(const ReadHelper&) = delete;
    ReadHelper& operator=(const ReadHelper&) = delete;

    // Worker thread: starts the helper when none runs, ahead of the next read.
    void start();
    // Worker thread: one read, its log lines written into `log` as they come.
    ReadResult read(std::string_view command, ReaderLogger& log);
    // Any thread: ends the helper at once, and every later read ("The read
    // was stopped.").
    void stop();

private:
    using Outcome = HelperExchange::Outcome;

    // Starts the helper; false with the reason it could not start.
    bool startHelper(std::string& reason);
    // A helper that runs, for the next read: one that ended since the last
    // read is replaced.
    bool startForRead(std::string& reason);
    // The result as the exchange took it, the request counters counted on
    // from it.
    ReadResult takeAnswer(HelperExchange& exchange, const RequestCounters& counters);
    // The read's end before its answer: the helper ended, and the read failed
    // with the stop when the worker stopped, else with the outcome's reason.
    ReadResult endRead(Outcome outcome, HelperExchange& exchange);
    // Why the worker ended the helper before the answer; `how` it ended.
    std::string reasonOf(Outcome outcome, const std::string& how, const HelperExchange& exchange) const;
    // Kills the helper and waits for it; how it ended. The log lines it sent
    // meanwhile go through `cutShort`, the exchange it was cut off in.
    std::string end(HelperExchange* cutShort = nullptr);
    bool running() const;
    // The helper has ended by itself (it is not waited for yet).
    bool helperEnded() const;
    bool stopped() const;

    std::string m_program;
    TransferLimits m_limits;
    std::unique_ptr<DriverSetup> m_drivers;
    std::mutex m_reading;        // start() and read(), which tests may call from two threads
    mutable std::mutex m_mutex;  // the process and the stop, against stop()
    ChildProcess m_process;
    bool m_stopped = false;
    HelperChannel m_channel;
    std::size_t m_lastAnswerBytes = 0;
    std::size_t m_memoryBytes = kHelperMemoryBytes;  // the address space of the helper last started
};

}  // namespace feedreader
