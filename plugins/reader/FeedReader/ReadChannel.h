#pragma once
// What the worker and the reader's helper process (ReadHelper.h) say to each
// other over their socket. The worker sends a request, the command text of
// one read; the helper answers with the log lines of the read as they come
// and then its result. Each message is a kind byte, fixed-size numbers in the
// machine's order (both ends are the same build) and texts of the lengths
// given.
//
// The helper works on outside data, so the worker reads what it sends as
// outside text: every length is checked against its bound before any of the
// text is taken, and a message it cannot read ends the helper.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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

std::string requestMessage(std::string_view command);
std::string logMessage(int level, std::string_view line);
// The result, written to a blocking socket without copying its texts; false
// once the worker has gone.
bool writeResult(int fd, const ReadResult& result);

// Takes the bytes of the helper's messages as they arrive and hands out whole
// messages. The answer's text is taken in place, once its length has passed
// the bound.
class Reader {
public:
    enum class Step { More, LogLine, Done, TooLarge, Unreadable };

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

    int logLevel() const { return m_level; }
    const std::string& logLine() const { return m_line; }
    ReadResult& result() { return m_result; }

private:
    // The result's texts in order and how far each is filled.
    std::string* text(std::size_t index);

    std::string m_buffer;  // bytes not yet taken
    std::size_t m_used = 0;
    int m_level = 0;
    std::string m_line;
    bool m_inResult = false;
    std::size_t m_text = 0, m_filled = 0;
    ReadResult m_result;
};

// The helper's end: a request read from a blocking socket. Empty once the
// worker has gone (or sent what no request is).
std::optional<std::string> readRequest(int fd);
// Writes the whole message; false once the worker has gone.
bool writeAll(int fd, std::string_view bytes);

}  // namespace feedreader::channel
