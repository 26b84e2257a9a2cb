#pragma once
// What the worker and its helper process talk over (ReadChannel.h), as the
// worker holds it: the socket of their messages, the pipe of the helper's
// word and the memory file of large answers. Made before the helper starts,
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
    // What the helper said on its pipe in this read.
    struct Word {
        bool allocationFailed = false;
        int fatalSignal = 0;
    };

    HelperChannel() = default;
    ~HelperChannel() { close(); }
    HelperChannel(const HelperChannel&) = delete;
    HelperChannel& operator=(const HelperChannel&) = delete;

    // Makes the socket, the pipe and the memory file; 0, or why not (an
    // errno value), with none left open. Without the memory file (none can
    // be made) answers cross the socket.
    int open();
    // The helper's ends (-1 for a memory file that could not be made).
    int helperSocket() const { return m_helperSocket; }
    int helperWordPipe() const { return m_helperWords; }
    int answerFile() const { return m_answerFile; }
    // The helper runs with its ends: the worker's copies of them close.
    void helperStarted();
    // Closes every end still open.
    void close();

    int socket() const { return m_socket; }
    int wordPipe() const { return m_words; }
    channel::AnswerRegion* answers() const { return m_answers.get(); }

    // Takes what the helper wrote into its pipe since the last look.
    const Word& heard();
    // A new read: what the helper said before it is forgotten.
    void forgetWords();

private:
    // Closes what was made; the errno value of the call that failed.
    int closedAfterFailure();

    int m_socket = -1, m_helperSocket = -1;
    int m_words = -1, m_helperWords = -1;  // the pipe's read and write ends
    int m_answerFile = -1;
    std::unique_ptr<channel::AnswerRegion> m_answers;  // the worker's view of the memory file
    Word m_heard;
};

}  // namespace feedreader
