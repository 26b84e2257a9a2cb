#pragma once
// Why the read in progress was ended, as its canceller
// (StatementCanceller.h) keeps it: the work asks it between its steps
// (ReadEnd.h) without knowing what ends a read.

#include <atomic>

namespace feedreader {

class ReadEnding {
public:
    enum class Ended { No, Stopped, TimedOut };

    // No while the read may go on. Cheap enough for a check between two
    // steps of a query.
    Ended ended() const { return m_ended.load(); }

protected:
    std::atomic<Ended> m_ended{Ended::No};
};

}  // namespace feedreader
