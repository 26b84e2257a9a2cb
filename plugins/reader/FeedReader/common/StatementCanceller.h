#pragma once
// The read's canceller: what ends the read in progress from another thread
// (the worker's stop, the read's deadline), kept where every part of the
// read can ask it (ReadEnd.h).
//
// While a statement executes or fetches, its handle sits here with the call
// that asks its driver to end it (the ODBC layer gives SQLCancel, which may
// come from another thread; the PostgreSQL driver's needs no login of its
// own). A SQLite query also ends at its next step once it sees the cancel
// (SqliteGuard.h). After a cancel no statement enters any more, so a call
// that starts late cannot slip past it. The slot is left before the handle
// is freed; a cancel holds the mutex while it calls the driver, so it never
// touches a freed handle.
//
// Two cancels: the worker's stop ends the read in progress and every later
// one; the read's deadline (ReadWatchdog.h) ends the read in progress only,
// and the next read starts afresh.

#include <condition_variable>
#include <functional>
#include <mutex>

#include "common/ReadEnding.h"

namespace feedreader {

class StatementCanceller : public ReadEnding {
public:
    // Asks the driver to end the call in progress on a statement.
    using DriverCancel = void (*)(void* statement);

    // False, with nothing entered, once the read was cancelled.
    bool enter(void* statement, DriverCancel driverCancel);
    void leave();
    // The worker's stop. Returns once no statement is in a driver call. A
    // cancel that reaches the driver just before the call really starts is
    // lost there, so it is asked again until the call ends.
    void cancel();
    // The read in progress passed its deadline: as cancel(), for this read.
    void cancelRead();
    // A new read starts: statements enter again, unless the worker stopped.
    void startRead();
    // What else a cancel asks while a statement is in a driver call (a
    // server's own cancel, where the driver's reaches only some calls);
    // empty takes it away. It runs on the cancelling thread.
    void setServerCancel(std::function<void()> cancel);
    // A statement is in a driver call now.
    bool busy() const;

private:
    void cancelWith(Ended why, bool forGood);

    mutable std::mutex m_mutex;
    std::condition_variable m_left;
    void* m_statement = nullptr;
    DriverCancel m_driverCancel = nullptr;
    std::function<void()> m_serverCancel;
    bool m_stopped = false;
};

}  // namespace feedreader
