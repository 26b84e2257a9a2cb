#pragma once
// The reader's helper process: a program of the reader (FeedReaderHelper,
// beside the module) that runs the whole work of every read on outside data
// (the transfer, the parse, the query through its driver, the evaluation,
// the walk, the writing of the answer text), so that nothing that work runs
// can hold the worker, the host's memory or the host's stop.
//
// The worker starts the helper once (ChildProcess.h: held by its process
// descriptor, with the helper's descriptors only and every signal at its
// default) and hands it one read after another over a socket, with the
// process's request counters (RequestCounters.h); the helper runs each
// within the read's deadline (ReadRunner.h) and sends back the read's log
// lines as they come and then its result. The worker keeps the bounds from
// outside, needing nothing from the helper:
//  - time: when the read has not answered a grace after its deadline, the
//    worker kills the helper (SIGKILL, then a wait), the read fails with the
//    bound's reason, and the next read starts a new helper;
//  - memory: the helper's address space is limited (RLIMIT_AS, set by the
//    worker's start of it, before the program runs) to kHelperMemoryBytes;
//    past it an allocation fails, the worker ends the helper at once, and
//    the read fails with that bound's reason;
//  - disk: the helper's file size is limited (RLIMIT_FSIZE) to
//    kHelperFileBytes (HelperFileBound.h), the helper's own limit when it
//    is lower; a write past it fails, and the helper fails the read;
//  - the answer: the worker reads at most channel::kMaxAnswerBytes of it and
//    ends the helper past that;
//  - the stop: stop() kills the helper at once, whatever it is doing.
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
#include <vector>

#include "plugin/ChildProcess.h"
#include "run/ReadChannel.h"
#include "transport/Transport.h"

namespace feedreader {

class DriverSetup;
class ReaderLogger;

// The address space the helper may take: its program, libraries and thread
// stacks, and what a read allocates.
inline constexpr std::size_t kHelperMemoryBytes = std::size_t{1} << 30;
// How long after the read's deadline the worker waits for the helper's own
// end of the read (which gives the specific reason) before it kills it.
inline constexpr std::chrono::milliseconds kHelperGrace{2000};
// The helper program's file name, beside the module.
inline constexpr const char* kHelperProgramName = "FeedReaderHelper";

// The helper program beside the loaded module that holds this code (the
// module's real folder, links resolved); empty when the module is not found.
std::string helperBesideModule();

// The reasons a read ended by the helper's bounds gives.
std::string memoryBoundPassed();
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
    bool spawn(std::string& reason);
    // Kills the helper (when `kill`) and waits for it; how it ended. The log
    // lines it sent meanwhile go through `reader` into `log`.
    std::string end(bool kill, channel::Reader* reader = nullptr, ReaderLogger* log = nullptr);
    // Takes what the helper wrote into its pipe since the last look.
    struct Word {
        bool allocationFailed = false;
        int fatalSignal = 0;
    };
    const Word& heard();
    bool running() const;
    // The helper has ended by itself (it is not waited for yet).
    bool helperEnded() const;
    bool stopped() const;
    ReadResult failed(std::string reason);

    std::string m_program;
    TransferLimits m_limits;
    std::unique_ptr<DriverSetup> m_drivers;
    std::mutex m_reading;        // start() and read(), which tests may call from two threads
    mutable std::mutex m_mutex;  // the process and the stop, against stop()
    ChildProcess m_process;
    bool m_stopped = false;
    int m_socket = -1;      // the worker's end of the helper's socket
    int m_words = -1;       // read end of the pipe of the helper's word (ReadChannel.h)
    Word m_heard;           // what it said in this read
    int m_answerFile = -1;  // the memory file of large answers (ReadChannel.h), and its view
    std::unique_ptr<channel::AnswerRegion> m_answers;
    std::size_t m_lastAnswerBytes = 0;
};

}  // namespace feedreader
