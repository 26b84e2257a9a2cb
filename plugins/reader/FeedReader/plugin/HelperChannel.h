#pragma once
// What the worker and its helper process talk over (ReadChannel.h), as the
// worker holds it: the socket of their messages, the alarm pipe (one byte
// each: an allocation that failed at the memory bound, the fatal signal that
// is ending the helper) and the memory file of large answers. Made before the helper starts,
// which takes its ends as its descriptors; the worker closes its copies of
// those once the helper runs, and its own ends when the helper has ended.

#include <cstddef>
#include <memory>

#include "run/ReadChannel.h"

namespace feedreader {

// What the worker reads from the helper at once, and the socket's buffers:
// a large answer crosses in few pieces.
inline constexpr std::size_t kHelperReadPiece = std::size_t{1} << 20;

class HelperChannel {
public:
    // What the helper raised on its alarm pipe in this read.
    struct Alarms {
        bool allocationFailed = false;
        int fatalSignal = 0;
    };

    HelperChannel() = default;
    ~HelperChannel() { close(); }
    HelperChannel(const HelperChannel&) = delete;
    HelperChannel& operator=(const HelperChannel&) = delete;

    // Makes the socket, the alarm pipe and the memory file; 0, or why not (an
    // errno value), with none left open. Without the memory file (none can
    // be made) answers cross the socket.
    int open();
    // The helper's ends (-1 for a memory file that could not be made).
    int helperSocket() const { return m_helperSocket; }
    int helperAlarmPipe() const { return m_helperAlarms; }
    int answerFile() const { return m_answerFile; }
    // The helper runs with its ends: the worker's copies of them close.
    void helperStarted();
    // Closes every end still open.
    void close();

    int socket() const { return m_socket; }
    int alarmPipe() const { return m_alarms; }
    channel::AnswerRegion* answers() const { return m_answers.get(); }

    // Takes the alarms the helper wrote into its pipe since the last look.
    const Alarms& alarms();
    // A new read: the alarms the helper raised before it are forgotten.
    void forgetAlarms();

private:
    // Closes what was made; the errno value of the call that failed.
    int closedAfterFailure();

    int m_socket = -1, m_helperSocket = -1;
    int m_alarms = -1, m_helperAlarms = -1;  // the alarm pipe's read and write ends
    int m_answerFile = -1;
    std::unique_ptr<channel::AnswerRegion> m_answers;  // the worker's view of the memory file
    Alarms m_raised;
};

}  // namespace feedreader
