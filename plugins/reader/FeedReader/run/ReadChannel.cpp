/*
 * Builds and takes apart the messages between worker and helper: requestMessage, logMessage and
 * writeResult each write a kind byte, fixed-size numbers in machine order and then the texts,
 * while readRequest and Reader read them back, checking every length against its bound before
 * taking any text. A result's answer of at least kSharedAnswerBytes is copied into the mapped
 * memory file and only a flag crosses the socket. Reader then returns SharedAnswer, keeps the
 * bytes that followed in m_afterShared, and goes on once sharedAnswerCopied() is called. Result
 * texts are filled in place, answer, then error, then notice, either through take() or through
 * room() and took().
 */
#include "run/ReadChannel.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "common/FileSizeSignal.h"
#include "fontisbase/SecretPolicy.h"

namespace feedreader::channel {

namespace {

// Kind byte, level byte, then a 4-byte line length at offset 2.
constexpr std::size_t kLogHead = 1 + 1 + 4;
// The counters are read back as an 8-byte number followed by a 4-byte one.
constexpr std::size_t kCountersBytes = 8 + 4;
// Kind, ok flag, shared flag, an 8-byte answer length at offset 3, 4-byte error and notice lengths
// at 11 and 15, and the counters at 19, so 31 bytes in all.
constexpr std::size_t kResultHead = 1 + 1 + 1 + 8 + 4 + 4 + kCountersBytes;
// Kind, a 4-byte command length at offset 1 and the counters at 5, so 17 bytes.
constexpr std::size_t kRequestHead = 1 + 4 + kCountersBytes;

template <typename T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

template <typename T>
T get(std::string_view in, std::size_t at) {
    T value;
    // The caller must already know that `in` holds sizeof(T) bytes from `at`; memcpy avoids
    // reading unaligned.
    std::memcpy(&value, in.data() + at, sizeof(T));
    return value;
}

// Reads exactly `size` bytes; false at the end of the stream or a failure.
bool readExactly(int fd, char* to, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, to, size);
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 bytes is the end of the stream.
        if (n <= 0) return false;
        to += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the parts whole; false once the worker has gone.
bool writeParts(int fd, iovec* parts, int count) {
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<std::size_t>(count);
    // Empty parts send nothing (and a send of nothing would read as a failure).
    while (message.msg_iovlen > 0 && message.msg_iov->iov_len == 0) {
        ++message.msg_iov;
        --message.msg_iovlen;
    }
    while (message.msg_iovlen > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // Past what went out.
        auto sent = static_cast<std::size_t>(n);
        // This changes the caller's iovec array. Example: parts of 31, 0 and 10 bytes with 35 sent
        // skip the first part (4 left), skip the empty one, and leave the third starting 4 bytes
        // in with 6 to go.
        while (message.msg_iovlen > 0 && sent >= message.msg_iov->iov_len) {
            sent -= message.msg_iov->iov_len;
            ++message.msg_iov;
            --message.msg_iovlen;
        }
        if (message.msg_iovlen > 0) {
            message.msg_iov->iov_base = static_cast<char*>(message.msg_iov->iov_base) + sent;
            message.msg_iov->iov_len -= sent;
        }
    }
    return true;
}

// iovec takes a non-const pointer, but sendmsg only reads through it.
iovec part(const std::string& text) { return {const_cast<char*>(text.data()), text.size()}; }

void putCounters(std::string& out, const RequestCounters& counters) {
    put(out, counters.json);
    put(out, counters.xml);
}

RequestCounters getCounters(std::string_view in, std::size_t at) {
    return {get<std::uint64_t>(in, at), get<std::uint32_t>(in, at + 8)};
}

}  // namespace

std::string requestMessage(std::string_view command, const RequestCounters& counters) {
    std::string out(1, kRequest);
    put(out, static_cast<std::uint32_t>(command.size()));
    putCounters(out, counters);
    out += command;
    return out;
}

std::string logMessage(int level, std::string_view line) {
    // A line past the bound is cut, and its secrets hidden as a cut text's:
    // the worker's log hides them again, but no longer knows of the cut
    // (hidden, the line may grow: what is cut off it then was hidden).
    std::string cut;
    if (line.size() > kMaxLogLineBytes) {
        cut = fontis::hideSecretsByLine(line.substr(0, kMaxLogLineBytes), {}, fontis::TextEnd::Cut);
        line = std::string_view(cut).substr(0, kMaxLogLineBytes);
    }
    std::string out(1, kLog);
    // The level travels as one byte, and Reader reads it back unsigned, so only 0 to 255 survive
    // the trip.
    out += static_cast<char>(level);
    put(out, static_cast<std::uint32_t>(line.size()));
    out += line;
    return out;
}

AnswerRegion::~AnswerRegion() {
    // Only the mapping is released here; the descriptor is not closed by this class.
    if (m_data) ::munmap(m_data, m_mapped);
}

char* AnswerRegion::view(std::size_t bytes) {
    if (m_fd < 0 || bytes > kMaxAnswerBytes) return nullptr;
    // An existing mapping that is large enough is reused as it is.
    if (m_data && bytes <= m_mapped) return m_data;
    // If the new mmap fails, m_data stays null and the next call tries to map again.
    if (m_data) ::munmap(m_data, m_mapped);
    m_data = nullptr;
    // In steps of 16 MiB, the file's size at most: a view grows seldom.
    const std::size_t step = std::size_t{16} << 20;
    // Example: 20 MiB rounds up to 32 MiB, while 120 MiB rounds to 128 MiB and is then held at
    // kMaxAnswerBytes.
    const std::size_t size = std::min(kMaxAnswerBytes, (bytes + step - 1) / step * step);
    void* p = ::mmap(nullptr, size, m_writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, m_fd, 0);
    if (p == MAP_FAILED) return nullptr;
    m_data = static_cast<char*>(p);
    m_mapped = size;
    return m_data;
}

int makeAnswerFile() {
    // MFD_ALLOW_SEALING is what lets F_ADD_SEALS below succeed.
    const int fd = ::memfd_create("FeedReader answer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    // Under a file-size limit below it the grow fails, and the host goes on.
    if (!withoutFileSizeSignal([fd] { return ::ftruncate(fd, static_cast<off_t>(kMaxAnswerBytes)) == 0; }) ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeResult(int fd, const ReadResult& result, const RequestCounters& counters, AnswerRegion* region) {
    char* shared = nullptr;
    // With no region, an answer under 64 KiB, or a view that cannot be mapped, the answer goes
    // over the socket instead.
    if (region && result.answer.size() >= kSharedAnswerBytes) shared = region->view(result.answer.size());
    if (shared) std::memcpy(shared, result.answer.data(), result.answer.size());
    std::string head(1, kResult);
    head += result.ok ? '\1' : '\0';
    head += shared ? '\1' : '\0';
    put(head, static_cast<std::uint64_t>(result.answer.size()));
    put(head, static_cast<std::uint32_t>(result.error.size()));
    put(head, static_cast<std::uint32_t>(result.notice.size()));
    putCounters(head, counters);
    iovec answer = part(result.answer);
    // An empty part is skipped by writeParts; the error and notice always cross the socket.
    if (shared) answer.iov_len = 0;
    iovec parts[] = {part(head), answer, part(result.error), part(result.notice)};
    return writeParts(fd, parts, 4);
}

std::string* Reader::text(std::size_t index) {
    // Index 0 is the answer, 1 the error, 2 the notice; a null past them means the result is
    // complete.
    std::string* texts[] = {&m_result.answer, &m_result.error, &m_result.notice};
    return index < 3 ? texts[index] : nullptr;
}

std::pair<char*, std::size_t> Reader::room() {
    if (!m_inResult) return {nullptr, 0};
    // Past the texts that are full.
    while (text(m_text) && m_filled == text(m_text)->size()) {
        ++m_text;
        m_filled = 0;
    }
    std::string* t = text(m_text);
    if (!t) return {nullptr, 0};
    return {t->data() + m_filled, t->size() - m_filled};
}

Reader::Step Reader::sharedAnswerCopied() {
    // The caller has filled the answer, so reading resumes at the error text.
    m_text = 1;
    m_filled = 0;
    const std::string after = std::exchange(m_afterShared, {});
    return take(after);
}

Reader::Step Reader::took(std::size_t bytes) {
    m_filled += bytes;
    // Called for its side effect of moving past full texts, which decides More or Done.
    room();
    return text(m_text) ? Step::More : Step::Done;
}

Reader::Step Reader::take(std::string_view bytes) {
    if (m_inResult) {
        // The texts of the result go straight to their places.
        for (auto [to, size] = room(); size > 0 && !bytes.empty(); std::tie(to, size) = room()) {
            const std::size_t taken = std::min(size, bytes.size());
            std::memcpy(to, bytes.data(), taken);
            bytes.remove_prefix(taken);
            m_filled += taken;
        }
        if (room().second > 0) return Step::More;
        // Nothing follows a result.
        return bytes.empty() ? Step::Done : Step::Unreadable;
    }
    // Consumed bytes are only erased once more than 64 KiB have built up, so short messages do not
    // shift the buffer each time.
    if (m_used > (std::size_t{1} << 16)) {
        m_buffer.erase(0, m_used);
        m_used = 0;
    }
    m_buffer.append(bytes);
    const std::string_view rest = std::string_view(m_buffer).substr(m_used);
    if (rest.empty()) {
        m_buffer.clear();
        m_used = 0;
        return Step::More;
    }
    if (rest[0] == kLog) {
        if (rest.size() < kLogHead) return Step::More;
        const auto size = get<std::uint32_t>(rest, 2);
        // The bound is checked before waiting for the text, so a false length cannot make the
        // buffer grow without limit.
        if (size > kMaxLogLineBytes) return Step::Unreadable;
        if (rest.size() < kLogHead + size) return Step::More;
        m_level = static_cast<unsigned char>(rest[1]);
        m_line.assign(rest.substr(kLogHead, size));
        m_used += kLogHead + size;
        // The buffer may still hold later messages; the caller gets them by calling take with no
        // bytes.
        return Step::LogLine;
    }
    if (rest[0] != kResult) return Step::Unreadable;
    if (rest.size() < kResultHead) return Step::More;
    const auto answerBytes = get<std::uint64_t>(rest, 3);
    const auto errorBytes = get<std::uint32_t>(rest, 11);
    const auto noticeBytes = get<std::uint32_t>(rest, 15);
    if (answerBytes > kMaxAnswerBytes) return Step::TooLarge;
    // Both flags must be exactly 0 or 1.
    if (errorBytes > kMaxErrorBytes || noticeBytes > kMaxErrorBytes || static_cast<unsigned char>(rest[1]) > 1 ||
        static_cast<unsigned char>(rest[2]) > 1)
        return Step::Unreadable;
    m_result.ok = rest[1] == 1;
    m_counters = getCounters(rest, 19);
    // The room of each text is taken at once: the bytes are read into it.
    m_result.answer.resize(static_cast<std::size_t>(answerBytes));
    m_result.error.resize(errorBytes);
    m_result.notice.resize(noticeBytes);
    m_inResult = true;
    // Copied out before the clear, since `rest` points into m_buffer.
    const std::string after(rest.substr(kResultHead));
    m_buffer.clear();
    m_used = 0;
    // The answer lies in the memory file: the rest follows once it is copied.
    if (rest[2] == 1) {
        m_afterShared = after;
        return Step::SharedAnswer;
    }
    // Bytes that came after the head go straight into the texts.
    return take(after);
}

std::optional<Request> readRequest(int fd) {
    char head[kRequestHead];
    if (!readExactly(fd, head, sizeof head) || head[0] != kRequest) return std::nullopt;
    const std::string_view headBytes(head, sizeof head);
    const auto size = get<std::uint32_t>(headBytes, 1);
    // The bound is checked before the command's room is allocated.
    if (size > kMaxRequestBytes) return std::nullopt;
    Request request{std::string(size, '\0'), getCounters(headBytes, 5)};
    if (!readExactly(fd, request.command.data(), size)) return std::nullopt;
    return request;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace feedreader::channel
