#pragma once
// The one worker thread of the process that every reader instance shares. It
// takes command texts from the command queue, runs the source handler each
// names and puts the result into the answer queue; the host thread hands
// answers back one per frame to the instance that asked, if it still lives.
//
// The work of each request runs in the reader's helper process
// (ReadHelper.h), which the worker ends at the request's deadline (the
// transfer bound from the moment the worker takes it, and a grace for the
// helper's own end of the read), or at its memory or answer bound. Only
// tests run requests in this process (handlers of their own, or the
// reader's code linked in without the helper program): the same handlers
// within the same deadline (ReadRunner.h), without the process's bounds.
//
// Stopping: the destructor sets a stop flag that the loop checks on every
// pass, kills the helper (in this process: cancels a transfer in progress and
// a database statement inside its driver), then joins the thread.

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/ReaderHandler.h"
#include "common/ReaderLog.h"
#include "plugin/CommandQueue.h"
#include "plugin/ReadHelper.h"
#include "run/ReadRunner.h"
#include "transport/Transport.h"

namespace feedreader {

struct WorkerConfig {
    std::string logFolder = ".";
    ReaderLogger::Clock clock;
    // The transfer bound comes from the process's environment
    // (kTransferBoundVariable) when it sets one.
    TransferLimits limits = workerLimits(std::getenv(kTransferBoundVariable));
    int pollMs = 20;
    // Makes the handler of a MODE word; the default knows SQL, XML, JSON and
    // HTML. Tests put their own handlers here, which run in this process.
    HandlerMaker makeHandler;
    // The reader's helper program, which runs every read (ReadHelper.h): the
    // process's worker (getInstance) names the one beside the module (empty
    // when it is not found: every read then fails, saying so). None (tests
    // that link the reader's code): the reads run in this process.
    std::optional<std::string> helperProgram;
};

class FeedReaderThread {
public:
    explicit FeedReaderThread(WorkerConfig config = {});
    ~FeedReaderThread();
    FeedReaderThread(const FeedReaderThread&) = delete;
    FeedReaderThread& operator=(const FeedReaderThread&) = delete;

    // The process's worker, made on first use. The reader instances share it,
    // and it ends with the last of them, so an unloaded module leaves no
    // thread behind; the next instance makes a new one.
    static std::shared_ptr<FeedReaderThread> getInstance();

    // Host thread: queues a command. False (dropped) when all ten slots are
    // taken; the instance says so. An instance has at most one command
    // waiting or running (FeedReader.h), so the queue serves the readers in
    // turn: a request waits for at most one read of each other reader.
    bool pushCommand(std::weak_ptr<FeedReaderClient> client, std::string text);
    // Host thread: gives the command of `client` that still waits the newer
    // text. False when none waits (the worker has taken it).
    bool refreshCommand(const std::weak_ptr<FeedReaderClient>& client, std::string text);
    // Host thread: hands at most one waiting answer to its instance. Returns
    // at once when none waits, the worker holds the queue, or a delivery is
    // already running on this thread (an answer's own actions cannot deliver
    // another one inside it).
    bool deliverAnswer();

    // One request as the worker runs it, within its deadline: parse, log,
    // choose a handler, read.
    // `notice` takes what the handler has to tell although the read went through.
    bool execute(const std::string& command, std::string& answer, std::string& error, std::string* notice = nullptr);

    int waitingCommands() const { return m_commands.count(); }
    int waitingAnswers() const { return m_answers.count(); }

private:
    void run();

    WorkerConfig m_config;
    ReaderLogger m_log;
    CircBuffer<FeedReaderCommand> m_commands, m_answers;
    std::atomic<bool> m_stop{false};
    // One of the two runs the reads.
    std::unique_ptr<ReadHelper> m_helper;
    std::unique_ptr<ReadRunner> m_runner;
    bool m_delivering = false;  // host thread only
    std::thread m_thread;
};

}  // namespace feedreader
