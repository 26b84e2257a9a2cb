#pragma once
// What the worker and the reader's helper process (ReadHelper.h) say to each
// other over their socket. The worker sends a request, the command text of
// one read with the process's request counters (RequestCounters.h); the
// helper answers with the log lines of the read as they come and then its
// result, with the counters as the read left them. Each message is a kind byte, fixed-size numbers in the
// machine's order (both ends are the same build) and texts of the lengths
// given. A large answer does not cross the socket: the helper writes it into
// a memory file the worker made and sealed at its size (AnswerRegion), and
// the result says so; the worker copies it out before it sends the next
// request, the only time the helper writes there.
//
// The helper works on outside data, so the worker reads what it sends as
// outside text: every length is checked against its bound before any of the
// text is taken, and a message it cannot read ends the helper.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "run/RequestCounters.h"

namespace feedreader {

// One read's outcome: the answer text, or the failure, and the notice of a
// read that went through.
struct ReadResult {
    bool ok = false;
    std::string answer, error, notice;
};

}  // namespace feedreader

namespace feedreader::channel {

// The most the helper hands back as the answer of one read.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{128} << 20;
// The most a failure or a notice, and a log line, may hold.
inline constexpr std::size_t kMaxErrorBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxLogLineBytes = std::size_t{1} << 20;
// The most a request may hold (a command text is a few kB).
inline constexpr std::size_t kMaxRequestBytes = std::size_t{16} << 20;

enum Kind : char { kRequest = 'Q', kLog = 'L', kResult = 'R' };
// What the helper writes into the pipe beside the socket, one byte each, for
// an end of the read that cannot wait for the socket: kAllocationFailed (an
// allocation failed at the memory bound), or the number of the signal that
// is ending it (1 to 64).
inline constexpr unsigned char kAllocationFailed = 'M';
// Answers from this size on go through the memory file.
inline constexpr std::size_t kSharedAnswerBytes = std::size_t{64} << 10;

// A view of the memory file that carries large answers, mapped while it
// lives: the helper's for writing, the worker's for reading. The file is
// kMaxAnswerBytes long, sealed so that neither side can change its size.
class AnswerRegion {
public:
    AnswerRegion() = default;
    explicit AnswerRegion(int fd, bool writable) : m_fd(fd), m_writable(writable) {}
    ~AnswerRegion();
    AnswerRegion(const AnswerRegion&) = delete;
    AnswerRegion& operator=(const AnswerRegion&) = delete;

    // The first `bytes` of the file, mapped (a larger view when a smaller
    // one was mapped before); null when that cannot be mapped.
    char* view(std::size_t bytes);

private:
    int m_fd = -1;
    bool m_writable = false;
    char* m_data = nullptr;
    std::size_t m_mapped = 0;
};

// A new memory file for answers, sealed at kMaxAnswerBytes; -1 on failure,
// also where a limit of the process's file size lies below that size (the
// file is then not made, and no signal of the limit is left).
int makeAnswerFile();

// One read as the worker hands it to the helper.
struct Request {
    std::string command;
    RequestCounters counters;
};

std::string requestMessage(std::string_view command, const RequestCounters& counters);
std::string logMessage(int level, std::string_view line);
// The result with the counters as the read left them, written to a blocking
// socket without copying its texts (a large answer into `region` when it
// maps); false once the worker has gone.
bool writeResult(int fd, const ReadResult& result, const RequestCounters& counters, AnswerRegion* region = nullptr);

// Takes the bytes of the helper's messages as they arrive and hands out whole
// messages. The answer's text is taken in place, once its length has passed
// the bound.
class Reader {
public:
    // SharedAnswer: the answer lies in the memory file; the caller copies
    // result().answer.size() bytes of it into result().answer and calls
    // sharedAnswerCopied().
    enum class Step { More, LogLine, SharedAnswer, Done, TooLarge, Unreadable };

    // Adds bytes. Returns what the bytes held so far give: a whole log line
    // (logLevel/logLine), the result (result()), an answer past the bound, a
    // message it cannot read, or More. After LogLine, call again with no bytes
    // for what follows it.
    Step take(std::string_view bytes);

    // While the texts of the result are read: where the next bytes go, so
    // that a large answer is read in place (then took() with how many came).
    // Empty otherwise.
    std::pair<char*, std::size_t> room();
    Step took(std::size_t bytes);
    Step sharedAnswerCopied();

    // Takes the room of an answer of about `bytes` at once, while the
    // helper reads, so that a large answer finds it ready.
    void expectAnswer(std::size_t bytes) { m_result.answer.resize(std::min(bytes, kMaxAnswerBytes)); }

    int logLevel() const { return m_level; }
    const std::string& logLine() const { return m_line; }
    ReadResult& result() { return m_result; }
    // The counters the result came with.
    const RequestCounters& counters() const { return m_counters; }

private:
    // The result's texts in order and how far each is filled.
    std::string* text(std::size_t index);

    std::string m_buffer;  // bytes not yet taken
    std::size_t m_used = 0;
    int m_level = 0;
    std::string m_line;
    bool m_inResult = false;
    std::string m_afterShared;  // what came after a result whose answer is in the memory file
    std::size_t m_text = 0, m_filled = 0;
    ReadResult m_result;
    RequestCounters m_counters;
};

// The helper's end: a request read from a blocking socket. Empty once the
// worker has gone (or sent what no request is).
std::optional<Request> readRequest(int fd);
// Writes the whole message; false once the worker has gone.
bool writeAll(int fd, std::string_view bytes);

}  // namespace feedreader::channel
