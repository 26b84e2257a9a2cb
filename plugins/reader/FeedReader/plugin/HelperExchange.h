#pragma once
// One read's messages with the reader's helper process (ReadHelper.h), on
// the worker's side: the request sent, the helper's messages waited for
// until the read's deadline and its grace, its log lines written as they
// come and its result taken, a large answer copied out of the memory file.
// What cuts the read short comes back as the outcome; the helper's end, and
// what the read then says, are its owner's.

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "plugin/HelperChannel.h"
#include "run/ReadChannel.h"

namespace feedreader {

class ReaderLogger;

class HelperExchange {
public:
    using Clock = std::chrono::steady_clock;

    // The result came whole, or why the worker is to end the helper.
    enum class Outcome {
        Answered,
        RequestNotTaken,  // the helper is gone, or takes no request
        PastDeadline,     // nothing came a grace after the read's deadline
        PastMemoryBound,  // an allocation of the read failed
        HelperEnded,      // its socket ended before the result
        AnswerTooLarge,
        Unreadable,  // a message, or an answer in the memory file, that the worker cannot read
    };

    // `lastAnswerBytes`, the size of the last answer, takes the room of one
    // as large while the helper reads.
    HelperExchange(HelperChannel& channel, Clock::time_point deadline, ReaderLogger& log, std::size_t lastAnswerBytes);

    // Sends the request and takes the helper's messages until its result.
    Outcome run(std::string_view request);

    // After Answered: the result and the counters it came with.
    ReadResult& result() { return m_reader.result(); }
    const RequestCounters& counters() const { return m_reader.counters(); }
    // The read's deadline and its grace have passed.
    bool pastDeadline() const { return msLeft() <= 0; }
    // After the helper has ended: when it was cut off while it was sending,
    // the log lines it sent until its end.
    void takeLastLines();

private:
    bool sendRequest(std::string_view request);
    // Empty once the socket has something to take.
    std::optional<Outcome> waitForMessage();
    // Empty while more is to come.
    std::optional<Outcome> takeMessage();
    channel::Reader::Step writeLogLines(channel::Reader::Step step);
    bool copySharedAnswer();
    int msLeft() const;

    HelperChannel& m_channel;
    const Clock::time_point m_deadline;
    ReaderLogger& m_log;
    const std::size_t m_lastAnswerBytes;
    int m_alarmPipe;  // not watched once the helper has closed it
    channel::Reader m_reader;
    std::vector<char> m_piece;
    bool m_cutWhileSending = false;
};

}  // namespace feedreader
