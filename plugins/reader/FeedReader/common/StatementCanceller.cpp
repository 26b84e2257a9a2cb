/*
 * Holds the one statement now in a driver call under a mutex, so that another thread can end it. A
 * reader enters the handle with its driver's cancel and leaves before freeing it. cancelWith keeps
 * asking the driver, and any server cancel, until leave wakes it. m_ended records why the read
 * ended, and m_stopped makes a stop outlast startRead.
 */
#include "common/StatementCanceller.h"

#include <chrono>
#include <utility>

namespace feedreader {

bool StatementCanceller::enter(void* statement, DriverCancel driverCancel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Once a cancel has set m_ended, a statement that starts late is turned away here instead of
    // running uncancelled.
    if (m_ended.load() != Ended::No) return false;
    m_statement = statement;
    m_driverCancel = driverCancel;
    return true;
}

void StatementCanceller::leave() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statement = nullptr;
    }
    // This is notified after the mutex is released, so a woken cancelWith can take it at once.
    m_left.notify_all();
}

void StatementCanceller::cancel() { cancelWith(Ended::Stopped, true); }

void StatementCanceller::cancelRead() { cancelWith(Ended::TimedOut, false); }

void StatementCanceller::cancelWith(Ended why, bool forGood) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (forGood) m_stopped = true;
    // A stop that comes after the deadline still says the read was stopped.
    if (m_ended.load() == Ended::No || forGood) m_ended = why;
    // wait_for gives up the mutex between asks, which is what lets leave clear m_statement; the 50
    // ms bound re-asks a driver whose cancel came too early.
    while (m_statement) {
        m_driverCancel(m_statement);
        if (m_serverCancel) m_serverCancel();
        m_left.wait_for(lock, std::chrono::milliseconds(50));
    }
}

void StatementCanceller::setServerCancel(std::function<void()> cancel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serverCancel = std::move(cancel);
}

void StatementCanceller::startRead() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A deadline's TimedOut is cleared for the next read, but a stop is not.
    if (!m_stopped) m_ended = Ended::No;
}

bool StatementCanceller::busy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statement != nullptr;
}

}  // namespace feedreader
