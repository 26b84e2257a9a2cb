#include "watchdog/ReadWatchdog.h"

namespace feedreader {

ReadWatchdog::ReadWatchdog(StatementCanceller& statements) : m_statements(statements), m_thread([this] { run(); }) {}

ReadWatchdog::~ReadWatchdog() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ReadWatchdog::arm(std::chrono::milliseconds bound) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statements.startRead();
        m_deadline = std::chrono::steady_clock::now() + bound;
    }
    m_changed.notify_all();
}

void ReadWatchdog::disarm() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deadline.reset();
    }
    m_changed.notify_all();
}

void ReadWatchdog::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (!m_deadline) {
            m_changed.wait(lock);
            continue;
        }
        const auto deadline = *m_deadline;
        if (std::chrono::steady_clock::now() < deadline) {
            m_changed.wait_until(lock, deadline);
            continue;
        }
        m_deadline.reset();
        // Under the lock: the next read cannot start (and be cancelled in
        // this one's place) before the cancel is through. It returns once
        // the worker has left the driver call in progress.
        m_statements.cancelRead();
    }
}

OwnDeadline::OwnDeadline(TransferLimits& limits) {
    if (limits.statements) return;
    limits.statements = &m_statements.emplace();
    m_watchdog.emplace(*limits.statements).arm(std::chrono::milliseconds(limits.totalTimeoutMs));
}

}  // namespace feedreader
