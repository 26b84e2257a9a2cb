#pragma once
// The one worker thread of the process that every reader instance shares. It
// takes command texts from the command queue, runs the source handler each
// names and puts the result into the answer queue; the host thread hands
// answers back one per frame to the instance that asked, if it still lives.
//
// Each request is bounded as a whole: a watchdog (ReadWatchdog.h) keeps its
// deadline, the transfer bound from the moment the worker takes it.
//
// Stopping: the destructor sets a stop flag that the loop checks on every pass
// and that cancels a transfer in progress, cancels a database statement that
// runs inside its driver, then joins the thread; the transfer limits bound how
// long that takes.

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CommandQueue.h"
#include "Odbc.h"
#include "ReadWatchdog.h"
#include "ReaderHandler.h"
#include "ReaderLog.h"
#include "Transport.h"

namespace feedreader {

struct WorkerConfig {
    std::string logFolder = ".";
    ReaderLogger::Clock clock;
    // The transfer bound comes from the process's environment
    // (kTransferBoundVariable) when it sets one.
    TransferLimits limits = workerLimits(std::getenv(kTransferBoundVariable));
    int pollMs = 20;
    // Makes the handler of a MODE word; the default knows SQL, XML, JSON and
    // HTML. Tests put their own handlers here.
    std::function<std::unique_ptr<ReaderHandler>(const std::string& mode, ReaderLogger&, const TransferLimits&)>
        makeHandler;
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
    // taken; the instance says so.
    bool pushCommand(std::weak_ptr<FeedReaderClient> client, std::string text);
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
    ReaderHandler& handlerFor(const std::string& mode);

    WorkerConfig m_config;
    ReaderLogger m_log;
    std::unique_ptr<ReaderHandler> m_json, m_sql, m_xml, m_html;
    CircBuffer<FeedReaderCommand> m_commands, m_answers;
    std::atomic<bool> m_stop{false};
    odbc::StatementCanceller m_statements;
    ReadWatchdog m_watchdog{m_statements};
    bool m_delivering = false;  // host thread only
    std::thread m_thread;
};

}  // namespace feedreader
