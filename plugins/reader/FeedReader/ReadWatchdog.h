#pragma once
// The one deadline of a read, kept by a thread of its own. The worker arms it
// when it takes a request, for the transfer bound, and disarms it when the
// read is done. When the deadline comes first, the watchdog cancels the read
// (StatementCanceller::cancelRead): the database call in progress is
// cancelled inside its driver (for PostgreSQL on the server), a SQLite query
// is interrupted, and every later step of the read is refused. So the bound
// covers the whole read (connecting, the server's reading of a query, its
// execution, every fetch and the writing of every row), and no step of the
// read looks at a clock to decide whether it may go on.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "Odbc.h"

namespace feedreader {

class ReadWatchdog {
public:
    explicit ReadWatchdog(odbc::StatementCanceller& statements);
    ~ReadWatchdog();
    ReadWatchdog(const ReadWatchdog&) = delete;
    ReadWatchdog& operator=(const ReadWatchdog&) = delete;

    // A read starts now and may last `bound`.
    void arm(std::chrono::milliseconds bound);
    // The read ended.
    void disarm();

private:
    void run();

    odbc::StatementCanceller& m_statements;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace feedreader
