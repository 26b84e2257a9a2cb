#pragma once
// A stand-in PostgreSQL server on loopback for the reader's tests of servers
// that misbehave. It speaks as much of the wire protocol (version 3, simple
// queries) as the PostgreSQL ODBC driver needs for the reader's read: a
// login (trust, or a password in clear text), the driver's own set-up, the
// reader's second session, its role check, its server's reading of the
// query, each through a cursor, and of the query's calls (a temporary view
// and the reading of it, which finds nothing refused). The reader's query itself (the one that
// measures its rows) gets what the test asks for:
//   Hold      no answer at all, for as long as the connection stays open;
//   HugeRows  rows of one text value of `rowBytes` bytes each, streamed from
//             a small buffer as fast as the client takes them.
// It never acts on a cancel: a cancel request is taken and either left open
// (the client waits for its close) or closed at once, and a second session's
// pg_cancel_backend answers true and changes nothing.
//
// Every connection has a thread of its own that waits at most 100 ms at a
// time, so all of them end soon after the stand-in is destroyed; messages are
// bounded (a longer one closes its connection), and so is the count of
// open connections.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sql_test {

class PostgresStandIn {
public:
    enum class Query { Hold, HugeRows };
    enum class Cancel { LeftOpen, Closed };
    struct Settings {
        Query query = Query::Hold;
        Cancel cancel = Cancel::LeftOpen;
        std::string password;  // empty: every login is trusted
        std::size_t rowBytes = 0;
        int rows = 0;
    };
    using Clock = std::chrono::steady_clock;

    explicit PostgresStandIn(Settings settings);
    ~PostgresStandIn();
    PostgresStandIn(const PostgresStandIn&) = delete;
    PostgresStandIn& operator=(const PostgresStandIn&) = delete;

    int port() const { return m_port; }
    // A reader's connection string for it, through the PostgreSQL ODBC driver.
    std::string connection() const;

    // Waits up to `timeout` until the reader's query has come `count` times.
    bool waitForQueries(int count, Clock::duration timeout);
    int queries() const;
    // When the connection that sent the latest reader's query was accepted:
    // its read had started by then.
    Clock::time_point latestQuerySessionStart() const;
    int cancelRequests() const { return m_cancels; }
    // The text values sent so far, in bytes.
    std::size_t bytesSent() const { return m_sent; }
    // Stops (for good) sending what is left of the rows, in the middle of one.
    void stopSending() { m_stopSending = true; }

private:
    void accept();
    void serve(int peer, Clock::time_point accepted);

    Settings m_settings;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false}, m_stopSending{false};
    std::atomic<int> m_cancels{0}, m_backends{0};
    std::atomic<std::size_t> m_sent{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_queried;
    int m_queries = 0;
    Clock::time_point m_latestSession;
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::vector<Connection> m_connections;  // the acceptor's own
    std::thread m_acceptor;
};

}  // namespace sql_test
