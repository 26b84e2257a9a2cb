#include "PostgresStandIn.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <map>
#include <string_view>

namespace sql_test {

namespace {

// The reader's texts are far shorter; a longer message closes the connection.
constexpr std::size_t kMaxMessage = 64 * 1024;
// The start-up packet's length field includes its own 8-byte header, so this bounds the whole
// packet.
constexpr std::size_t kMaxStartup = 10000;
// Past this many live connection threads, a new client is closed at once.
constexpr std::size_t kMaxConnections = 64;
// The longest a single poll blocks before m_stop is checked again.
constexpr int kWaitMs = 100;

// Codes read from the second word of a start-up packet; anything else closes the connection.
constexpr std::uint32_t kProtocol3 = 196608, kSslRequest = 80877103, kGssRequest = 80877104, kCancelRequest = 80877102;
// Type ids written into row descriptions.
constexpr std::uint32_t kBool = 16, kInt4 = 23, kText = 25, kOid = 26;

// One client's socket; every wait gives up once the stand-in ends.
class Peer {
public:
    Peer(int fd, const std::atomic<bool>& stop) : m_fd(fd), m_stop(stop) {}
    ~Peer() { close(m_fd); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Fills exactly `length` bytes; false on stop, poll error, a closed peer (recv gives 0) or a
    // receive error, leaving the buffer partly written.
    bool read(void* to, std::size_t length) {
        auto* at = static_cast<char*>(to);
        while (length > 0) {
            if (!wait(POLLIN)) return false;
            const ssize_t n = recv(m_fd, at, length, 0);
            if (n <= 0) return false;
            at += n;
            length -= static_cast<std::size_t>(n);
        }
        return true;
    }
    // MSG_NOSIGNAL makes a closed peer fail the send instead of raising SIGPIPE.
    bool write(std::string_view bytes) {
        while (!bytes.empty()) {
            if (!wait(POLLOUT)) return false;
            const ssize_t n = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // Takes and drops whatever comes until the client closes.
    void waitForClose() {
        char scratch[4096];
        while (wait(POLLIN) && recv(m_fd, scratch, sizeof scratch, 0) > 0) {}
    }

private:
    // A poll time-out just loops to check m_stop again, and EINTR is retried; only a ready socket
    // gives true.
    bool wait(short event) {
        while (!m_stop) {
            pollfd p{m_fd, event, 0};
            const int ready = poll(&p, 1, kWaitMs);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return false;
        }
        return false;
    }

    int m_fd;
    const std::atomic<bool>& m_stop;
};

// Reads a network-order word, e.g. bytes 00 00 01 02 give 258.
std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// A server message as it is written: its type, its length, its fields.
class Message {
public:
    // Four zero bytes hold the place of the length field that done() fills in.
    explicit Message(char type) : m_bytes(1, type) { m_bytes.append(4, '\0'); }
    Message& int32(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) m_bytes += static_cast<char>(v >> shift);
        return *this;
    }
    Message& int16(std::uint16_t v) {
        m_bytes += static_cast<char>(v >> 8);
        m_bytes += static_cast<char>(v);
        return *this;
    }
    Message& text(std::string_view t) {
        m_bytes.append(t);
        m_bytes += '\0';
        return *this;
    }
    Message& bytes(std::string_view b) {
        m_bytes.append(b);
        return *this;
    }
    // The whole message; `more` bytes of it are written after it.
    const std::string& done(std::size_t more = 0) {
        // The length counts itself and the body but not the type byte: Message('Z').bytes("I") is
        // 6 bytes, so its length is 5.
        const auto length = static_cast<std::uint32_t>(m_bytes.size() - 1 + more);
        for (int i = 0; i < 4; ++i) m_bytes[1 + i] = static_cast<char>(length >> (24 - 8 * i));
        return m_bytes;
    }

private:
    std::string m_bytes;
};

struct Column {
    std::string name;
    std::uint32_t type;
    std::int16_t size;  // -1: variable
};

// What a query gives: rows of texts, or the reader's own query.
// A value of a row that stands for NULL.
const std::string kNull("\0NULL", 5);

struct Answer {
    enum class Kind { Rows, ReadersQuery, Unknown } kind = Kind::Unknown;
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
};

// Compares without regard to ASCII case, so "SELECT" and "select" both match; `holds` below is
// case-sensitive.
bool startsWith(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && std::equal(head.begin(), head.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The queries of the driver's set-up, of the reader's second session and of
// the reader's checks, as the driver sends them.
Answer answerFor(std::string_view query, std::uint32_t backend) {
    // Checks run in order, so any query that names feedreader_measured counts as the reader's
    // query whatever else it holds.
    Answer a;
    a.kind = Answer::Kind::Rows;
    if (holds(query, "feedreader_measured")) {
        a.kind = Answer::Kind::ReadersQuery;
    } else if (holds(query, "pg_catalog.pg_backend_pid()")) {
        a.columns = {{"pg_backend_pid", kInt4, 4}};
        a.rows = {{std::to_string(backend)}};
    } else if (holds(query, "pg_catalog.pg_cancel_backend(")) {
        a.columns = {{"pg_cancel_backend", kBool, 1}};
        a.rows = {{"t"}};
    } else if (holds(query, "pg_catalog.pg_roles")) {
        // The role may only read: no row.
        a.columns = {{"session_user", kText, -1}, {"rolname", kText, -1}, {"rolsuper", kInt4, 4}};
    } else if (holds(query, "pg_temp.feedreader_calls'::")) {
        // The query reaches nothing refused, nor anything to follow.
        a.columns = {{"id", kInt4, 4}, {"why", kInt4, 4}, {"further", kInt4, 4}};
        // kNull goes out as a SQL NULL, not as text.
        a.rows = {{kNull, kNull, "0"}};
    } else if (startsWith(query, "select oid, typbasetype from pg_type")) {
        a.columns = {{"oid", kOid, 4}, {"typbasetype", kOid, 4}};
    } else if (startsWith(query, "show transaction_isolation")) {
        a.columns = {{"transaction_isolation", kText, -1}};
        a.rows = {{"read committed"}};
    } else {
        a.kind = Answer::Kind::Unknown;
    }
    return a;
}

// The statements of one query message, split at the semicolons outside
// quotes.
std::vector<std::string_view> statements(std::string_view text) {
    std::vector<std::string_view> out;
    char quote = 0;
    std::size_t from = 0;
    // The loop runs one step past the end with a pretended ';', so the last statement is flushed
    // even without a semicolon.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ';';
        if (quote) {
            if (c == quote) quote = 0;  // a doubled quote closes and opens again
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            std::string_view s = text.substr(from, i - from);
            while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
            // Blank statements, as between ";;", are dropped; e.g. "BEGIN; SELECT 'a;b'" gives
            // "BEGIN" and "SELECT 'a;b'".
            if (!s.empty()) out.push_back(s);
            from = i + 1;
        }
    }
    return out;
}

// The first name in double quotes: the driver's cursor.
std::string cursorName(std::string_view statement) {
    const std::size_t open = statement.find('"');
    // With no opening quote, or no closing one, the result is empty; `close "c1"` gives c1.
    const std::size_t close = open == std::string_view::npos ? open : statement.find('"', open + 1);
    return close == std::string_view::npos ? std::string() : std::string(statement.substr(open + 1, close - open - 1));
}

std::string rowDescription(const std::vector<Column>& columns) {
    // Each field is its name, table and column ids of 0, the type id, its size, a type modifier of
    // -1 and text format (0).
    Message m('T');
    m.int16(static_cast<std::uint16_t>(columns.size()));
    for (const Column& c : columns)
        m.text(c.name)
            .int32(0)
            .int16(0)
            .int32(c.type)
            .int16(static_cast<std::uint16_t>(c.size))
            .int32(0xffffffff)
            .int16(0);
    return m.done();
}

std::string dataRow(const std::vector<std::string>& values) {
    Message m('D');
    m.int16(static_cast<std::uint16_t>(values.size()));
    for (const std::string& v : values) {
        // A NULL value is written as length -1 with no bytes.
        if (v == kNull)
            m.int32(0xffffffffu);
        else
            m.int32(static_cast<std::uint32_t>(v.size())).bytes(v);
    }
    return m.done();
}

std::string complete(std::string_view tag) { return Message('C').text(tag).done(); }

std::string error(std::string_view code, std::string_view text) {
    // Fields S, V, C (the SQLSTATE) and M each carry a type byte and a NUL-ended text; the final
    // empty text adds the NUL that ends the field list.
    return Message('E')
        .bytes("S")
        .text("ERROR")
        .bytes("V")
        .text("ERROR")
        .bytes("C")
        .text(code)
        .bytes("M")
        .text(text)
        .text("")
        .done();
}

}  // namespace

PostgresStandIn::PostgresStandIn(Settings settings) : m_settings(std::move(settings)) {
    // sin_port stays 0 from the value-initialised address, so bind takes a free port and
    // getsockname reads it back.
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // On any failure no acceptor starts and port() stays 0.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { accept(); });
}

PostgresStandIn::~PostgresStandIn() {
    // The acceptor is joined first, so m_connections no longer changes while each connection
    // thread is joined.
    m_stop = true;
    if (m_acceptor.joinable()) m_acceptor.join();
    for (Connection& c : m_connections) c.thread.join();
    if (m_listener >= 0) close(m_listener);
}

std::string PostgresStandIn::connection() const {
    std::string text =
        "Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(m_port) + ";Database=standin;Uid=reader;";
    if (!m_settings.password.empty()) text += "Pwd=" + m_settings.password + ";";
    return text;
}

bool PostgresStandIn::waitForQueries(int count, Clock::duration timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_queried.wait_for(lock, timeout, [&] { return m_queries >= count; });
}

int PostgresStandIn::queries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queries;
}

PostgresStandIn::Clock::time_point PostgresStandIn::latestQuerySessionStart() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_latestSession;
}

void PostgresStandIn::accept() {
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        // A time-out or poll error just goes round to check m_stop again.
        if (poll(&p, 1, kWaitMs) <= 0) continue;
        const int peer = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) continue;
        // The threads of closed connections are joined here; past the
        // bound of open ones a connection is closed at once.
        std::erase_if(m_connections, [](Connection& c) {
            if (!*c.ended) return false;
            c.thread.join();
            return true;
        });
        // Connection threads are reaped only here, when a new client arrives, so ended ones wait
        // until then.
        if (m_connections.size() >= kMaxConnections) {
            close(peer);
            continue;
        }
        const Clock::time_point accepted = Clock::now();
        // Shared with the thread, which sets it after serve returns, so the acceptor can join it
        // without blocking.
        auto ended = std::make_shared<std::atomic<bool>>(false);
        m_connections.push_back({std::thread([this, peer, accepted, ended] {
                                     serve(peer, accepted);
                                     *ended = true;
                                 }),
                                 ended});
    }
}

void PostgresStandIn::serve(int fd, Clock::time_point accepted) {
    Peer peer(fd, m_stop);
    // The start-up packet, after the encryption requests it refuses.
    std::string startup;
    for (;;) {
        unsigned char head[8];
        // Each packet begins with its length and a code; encryption requests come before the real
        // start-up on the same socket.
        if (!peer.read(head, sizeof head)) return;
        const std::uint32_t length = bigEndian32(head), code = bigEndian32(head + 4);
        if (length < 8 || length > kMaxStartup) return;
        startup.resize(length - 8);
        if (!peer.read(startup.data(), startup.size())) return;
        // The single byte "N" turns the request down; the client then sends its start-up packet in
        // clear text.
        if (code == kSslRequest || code == kGssRequest) {
            if (!peer.write("N")) return;
            continue;
        }
        // Cancel requests are only counted; LeftOpen keeps the socket until the client closes it,
        // Closed closes it on return.
        if (code == kCancelRequest) {
            ++m_cancels;
            if (m_settings.cancel == Cancel::LeftOpen) peer.waitForClose();
            return;
        }
        if (code != kProtocol3) return;
        break;
    }
    std::string user;
    for (std::size_t at = 0; at < startup.size();) {
        // Key and value are NUL-ended texts; the packet's final NUL gives an empty key with no
        // value after it, which ends the loop.
        const std::string key = startup.c_str() + at;
        at += key.size() + 1;
        if (at >= startup.size()) break;
        const std::string value = startup.c_str() + at;
        at += value.size() + 1;
        if (key == "user") user = value;
    }
    // A message from the client: its type and body.
    char type = 0;
    std::string body;
    // The length includes its own four bytes, so checking length < 4 before subtracting keeps the
    // unsigned body size from wrapping.
    const auto receive = [&] {
        unsigned char head[5];
        if (!peer.read(head, sizeof head)) return false;
        const std::uint32_t length = bigEndian32(head + 1);
        if (length < 4 || length - 4 > kMaxMessage) return false;
        type = static_cast<char>(head[0]);
        body.resize(length - 4);
        return peer.read(body.data(), body.size());
    };
    if (!m_settings.password.empty()) {
        // Asks for a clear-text password (request 3); the reply must be a 'p' message, or the
        // connection closes.
        if (!peer.write(Message('R').int32(3).done()) || !receive() || type != 'p') return;
        // The body is compared as a C string, up to its first NUL.
        if (std::string_view(body.c_str()) != m_settings.password) {
            peer.write(error("28P01", "password authentication failed for user \"" + user + "\""));
            return;
        }
    }
    // Each authenticated session gets its own id, 20000, 20001 and so on, which pg_backend_pid
    // answers with.
    const std::uint32_t backend = 20000 + static_cast<std::uint32_t>(m_backends++);
    // Authentication ok, parameter statuses, key data and ready-for-query go out in one write.
    std::string hello = Message('R').int32(0).done();
    const std::pair<const char*, std::string> parameters[] = {
        {"application_name", ""},        {"client_encoding", "UTF8"},
        {"DateStyle", "ISO, MDY"},       {"integer_datetimes", "on"},
        {"IntervalStyle", "postgres"},   {"is_superuser", "off"},
        {"server_encoding", "UTF8"},     {"server_version", "15.18"},
        {"session_authorization", user}, {"standard_conforming_strings", "on"},
        {"TimeZone", "Etc/UTC"},
    };
    for (const auto& [name, value] : parameters) hello += Message('S').text(name).text(value).done();
    hello += Message('K').int32(backend).int32(0x5eed).done();
    hello += Message('Z').bytes("I").done();
    if (!peer.write(hello)) return;

    struct Cursor {
        std::string query;
        bool fetched = false;
    };
    // Cursors live only for this connection, keyed by the name in double quotes.
    std::map<std::string, Cursor> cursors;
    // The ready-for-query status: 'I' idle, 'T' inside a transaction, 'E' a failed one.
    char transaction = 'I';
    while (receive()) {
        if (type == 'X') return;
        if (type != 'Q') return;  // the driver uses simple queries only
        std::string reply;
        // c_str drops the query text's closing NUL, which is part of the body.
        for (std::string_view s : statements(body.c_str())) {
            Answer answer;
            std::string tag;
            if (startsWith(s, "set ")) {
                tag = "SET";
            } else if (startsWith(s, "begin")) {
                tag = "BEGIN";
                transaction = 'T';
            } else if (startsWith(s, "commit")) {
                tag = "COMMIT";
                transaction = 'I';
            } else if (startsWith(s, "rollback to ")) {
                tag = "ROLLBACK";
                transaction = 'T';
            } else if (startsWith(s, "rollback")) {
                tag = "ROLLBACK";
                transaction = 'I';
            } else if (startsWith(s, "savepoint ")) {
                tag = "SAVEPOINT";
            } else if (startsWith(s, "release ")) {
                tag = "RELEASE";
            } else if (startsWith(s, "declare ")) {
                const std::size_t forAt = s.find(" for ");
                // Without " for " no cursor is kept, so a later fetch on that name finds nothing
                // and gets an error.
                if (forAt != std::string_view::npos) cursors[cursorName(s)] = {std::string(s.substr(forAt + 5))};
                tag = "DECLARE CURSOR";
            } else if (startsWith(s, "close ")) {
                cursors.erase(cursorName(s));
                tag = "CLOSE CURSOR";
            } else if (startsWith(s, "fetch ")) {
                const auto c = cursors.find(cursorName(s));
                if (c != cursors.end()) {
                    // The first fetch answers the declared query; later ones get a description
                    // with no rows.
                    answer = answerFor(c->second.query, backend);
                    // A fetch past the rows gives none.
                    if (answer.kind == Answer::Kind::ReadersQuery && c->second.fetched)
                        answer = {Answer::Kind::Rows, {{"a", kText, -1}}, {}};
                    if (c->second.fetched) answer.rows.clear();
                    c->second.fetched = true;
                }
                tag = "FETCH";
            } else if (startsWith(s, "create temporary view ")) {
                tag = "CREATE VIEW";
            } else if (startsWith(s, "select ") || startsWith(s, "with ") || startsWith(s, "show ")) {
                answer = answerFor(s, backend);
                tag = startsWith(s, "show ") ? "SHOW" : "SELECT";
            }
            // An unknown command, or a known one whose query answerFor does not know, ends this
            // message's statements with an error.
            if (tag.empty() ||
                ((tag == "FETCH" || tag == "SELECT" || tag == "SHOW") && answer.kind == Answer::Kind::Unknown)) {
                reply +=
                    error("0A000", "the stand-in server does not know the statement " + std::string(s.substr(0, 80)));
                // Inside a transaction the error leaves it failed, as a real server does.
                if (transaction == 'T') transaction = 'E';
                break;
            }
            if (answer.kind == Answer::Kind::ReadersQuery) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    ++m_queries;
                    m_latestSession = accepted;
                }
                m_queried.notify_all();
                if (m_settings.query == Query::Hold || !peer.write(reply)) {
                    peer.waitForClose();
                    return;
                }
                reply.clear();
                if (!peer.write(rowDescription({{"a", kText, -1}}))) return;
                // The rows go out from one small buffer, as the client takes them.
                static const std::string chunk(64 * 1024, 'x');
                for (int row = 0; row < m_settings.rows; ++row) {
                    Message head('D');
                    head.int16(1).int32(static_cast<std::uint32_t>(m_settings.rowBytes));
                    // done(rowBytes) counts the value bytes still to come, e.g. a 10-byte head
                    // with rowBytes 100 gets length 110.
                    if (!peer.write(head.done(m_settings.rowBytes))) return;
                    for (std::size_t left = m_settings.rowBytes; left > 0;) {
                        // Checked between pieces of at most 64 KiB, so a stop can land in the
                        // middle of a row.
                        if (m_stopSending) {
                            peer.waitForClose();
                            return;
                        }
                        const std::size_t n = std::min(left, chunk.size());
                        if (!peer.write(std::string_view(chunk).substr(0, n))) return;
                        // Counts value bytes only, not message heads.
                        m_sent += n;
                        left -= n;
                    }
                }
                // The completion goes into the reply sent with ready-for-query; continue skips the
                // generic completion below.
                reply += complete("FETCH " + std::to_string(m_settings.rows));
                continue;
            }
            if (!answer.columns.empty()) {
                reply += rowDescription(answer.columns);
                for (const auto& row : answer.rows) reply += dataRow(row);
                // SELECT and FETCH tags carry the row count, e.g. "SELECT 1"; SHOW takes none, and
                // commands without columns keep their plain tag.
                tag += tag == "SHOW" ? "" : " " + std::to_string(answer.rows.size());
            }
            reply += complete(tag);
        }
        // Every query message ends with ready-for-query and the current transaction status.
        reply += Message('Z').bytes(std::string_view(&transaction, 1)).done();
        if (!peer.write(reply)) return;
    }
}

}  // namespace sql_test
