#include "plugin/HelperExchange.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/ReaderLog.h"

namespace feedreader {

namespace {

// A memory file that held an answer larger than this gives its memory back.
constexpr std::size_t kKeptAnswerBytes = std::size_t{32} << 20;

}  // namespace

HelperExchange::HelperExchange(HelperChannel& channel, Clock::time_point deadline, ReaderLogger& log,
                               std::size_t lastAnswerBytes)
    : m_channel(channel),
      m_deadline(deadline),
      m_log(log),
      m_lastAnswerBytes(lastAnswerBytes),
      m_alarmPipe(channel.alarmPipe()) {}

int HelperExchange::msLeft() const {
    return static_cast<int>(std::max<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count(), 0));
}

HelperExchange::Outcome HelperExchange::run(std::string_view request) {
    if (!sendRequest(request)) return Outcome::RequestNotTaken;
    // The room of an answer like the last large one is taken while the
    // helper reads.
    if (m_lastAnswerBytes >= channel::kSharedAnswerBytes) m_reader.expectAnswer(m_lastAnswerBytes);
    m_piece.resize(kHelperReadPiece);
    for (;;) {
        if (const std::optional<Outcome> cut = waitForMessage()) {
            // The helper may be sending still: its last lines are taken at its end.
            m_cutWhileSending = true;
            return *cut;
        }
        if (const std::optional<Outcome> outcome = takeMessage()) return *outcome;
    }
}

bool HelperExchange::sendRequest(std::string_view unsent) {
    const int socket = m_channel.socket();
    while (!unsent.empty()) {
        const ssize_t n = ::send(socket, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            unsent.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{socket, POLLOUT, 0};
            if (::poll(&p, 1, msLeft()) > 0 || msLeft() > 0) continue;
        }
        // The helper is gone, or does not take requests: the next read starts a new one.
        return false;
    }
    return true;
}

std::optional<HelperExchange::Outcome> HelperExchange::waitForMessage() {
    for (;;) {
        pollfd p[2] = {{m_channel.socket(), POLLIN, 0}, {m_alarmPipe, POLLIN, 0}};
        const int ready = ::poll(p, 2, msLeft());
        if (ready < 0 && errno == EINTR) continue;
        // An allocation of the read failed: the read is past its memory
        // bound, whatever the library that asked makes of it (libpq, short
        // of room for a row, reads the rest of the result to drop it).
        if (ready > 0 && (p[1].revents & POLLIN) && m_channel.alarms().allocationFailed)
            return Outcome::PastMemoryBound;
        if (p[1].revents & (POLLHUP | POLLERR)) m_alarmPipe = -1;
        // Only an alarm on its pipe (a fatal signal: its end follows on the socket).
        if (ready > 0 && p[0].revents == 0) continue;
        // Past the deadline and its grace: whatever the helper is doing, it
        // ends now. What it logged until then is kept.
        if (ready == 0) return Outcome::PastDeadline;
        return std::nullopt;
    }
}

std::optional<HelperExchange::Outcome> HelperExchange::takeMessage() {
    // The texts of the result are read in place.
    const auto [room, roomBytes] = m_reader.room();
    const ssize_t n = roomBytes > 0 ? ::recv(m_channel.socket(), room, roomBytes, 0)
                                    : ::recv(m_channel.socket(), m_piece.data(), m_piece.size(), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return std::nullopt;
    if (n <= 0) return m_channel.alarms().allocationFailed ? Outcome::PastMemoryBound : Outcome::HelperEnded;
    channel::Reader::Step step =
        writeLogLines(roomBytes > 0 ? m_reader.took(static_cast<std::size_t>(n))
                                    : m_reader.take(std::string_view(m_piece.data(), static_cast<std::size_t>(n))));
    if (step == channel::Reader::Step::SharedAnswer) {
        if (!copySharedAnswer()) return Outcome::Unreadable;
        step = m_reader.sharedAnswerCopied();
    }
    switch (step) {
        case channel::Reader::Step::More:
        case channel::Reader::Step::LogLine:
        case channel::Reader::Step::SharedAnswer:
            return std::nullopt;
        case channel::Reader::Step::Done:
            return Outcome::Answered;
        case channel::Reader::Step::TooLarge:
            return Outcome::AnswerTooLarge;
        case channel::Reader::Step::Unreadable:
            return Outcome::Unreadable;
    }
    return std::nullopt;
}

channel::Reader::Step HelperExchange::writeLogLines(channel::Reader::Step step) {
    for (; step == channel::Reader::Step::LogLine; step = m_reader.take({}))
        m_log.log(m_reader.logLevel(), m_reader.logLine());
    return step;
}

bool HelperExchange::copySharedAnswer() {
    std::string& answer = m_reader.result().answer;
    channel::AnswerRegion* answers = m_channel.answers();
    const char* shared = answers ? answers->view(answer.size()) : nullptr;
    if (!shared) return false;
    std::memcpy(answer.data(), shared, answer.size());
    // A large answer's memory goes back to the system.
    if (answer.size() > kKeptAnswerBytes)
        ::fallocate(m_channel.answerFile(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0,
                    static_cast<off_t>(answer.size()));
    return true;
}

void HelperExchange::takeLastLines() {
    if (!m_cutWhileSending || m_channel.socket() < 0) return;
    // The log lines the helper sent before it ended are written whole.
    for (ssize_t n; (n = ::recv(m_channel.socket(), m_piece.data(), m_piece.size(), MSG_DONTWAIT)) > 0;)
        writeLogLines(m_reader.take(std::string_view(m_piece.data(), static_cast<std::size_t>(n))));
}

}  // namespace feedreader
