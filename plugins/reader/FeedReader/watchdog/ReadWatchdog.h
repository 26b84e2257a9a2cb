#pragma once
// The one deadline of a read, kept by a thread of its own. The worker arms it
// when it takes a request, for the transfer bound, and disarms it when the
// read is done. When the deadline comes first, the watchdog cancels the read
// (StatementCanceller::cancelRead): the database call in progress is
// cancelled inside its driver (for PostgreSQL on the server), a SQLite query
// is interrupted, and the rest of the read's work (a transfer, a parse, a walk
// over a document, the loading of a workbook, the writing of an answer) ends
// at its next step (ReadEnd.h), each with its own reason. No step of the read
// looks at a clock to decide whether it may go on. What none of these reach
// (an XPath evaluation, one long call inside a library) ends with the
// reader's helper process, which the worker ends a grace after the deadline
// (ReadHelper.h).

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "common/StatementCanceller.h"
#include "transport/Transport.h"

namespace feedreader {

class ReadWatchdog {
public:
    explicit ReadWatchdog(StatementCanceller& statements);
    ~ReadWatchdog();
    ReadWatchdog(const ReadWatchdog&) = delete;
    ReadWatchdog& operator=(const ReadWatchdog&) = delete;

    // A read starts now and may last `bound`.
    void arm(std::chrono::milliseconds bound);
    // The read ended.
    void disarm();

private:
    void run();

    StatementCanceller& m_statements;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    bool m_quit = false;
    std::thread m_thread;
};

// The deadline of a read by a handler used without a worker: a canceller
// and a watchdog of its own, armed for the bound from now, put into `limits`
// when they carry no canceller (with one, the worker keeps the deadline).
class OwnDeadline {
public:
    explicit OwnDeadline(TransferLimits& limits);

private:
    std::optional<StatementCanceller> m_statements;
    std::optional<ReadWatchdog> m_watchdog;
};

}  // namespace feedreader
