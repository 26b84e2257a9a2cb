#pragma once
// What ends a read before its work is done: the worker's stop, and the read's
// deadline, which the watchdog keeps outside the work (ReadWatchdog.h) and
// which reaches the work through the read's statement canceller. Work that
// runs on the worker itself (a parse, a walk over a document, the writing of
// an answer, a transfer) asks reached() between two of its steps; no step
// looks at a clock. Work inside a driver that the reader cannot ask between
// its steps is stopped by the canceller itself (a driver's cancel, a SQLite
// interrupt); what nothing can stop (an XPath evaluation inside libxml2, one
// long call inside a library) ends with the reader's helper process
// (ReadHelper.h).

#include <atomic>
#include <string>
#include <string_view>

#include "common/ReadEnding.h"

namespace feedreader {

struct ReadEnd {
    // The worker's stop flag.
    const std::atomic<bool>* stop = nullptr;
    // The read's canceller: its stop, or the read's deadline.
    const ReadEnding* statements = nullptr;
    // The transfer bound the deadline keeps, for the reason told.
    long boundMs = 0;

    // The read has ended; cheap enough to ask between two small steps.
    bool reached() const;
    // The worker stopped (rather than the read passing its deadline).
    bool stopped() const;
    // The read passed its deadline, and the worker did not stop.
    bool timedOut() const;
    // Why the read ended, empty while it may go on: "The read was stopped.",
    // or "The <work> ran longer than the transfer bound of 30 s and was
    // stopped." (`work` the query, the read).
    std::string reason(std::string_view work = "read") const;
};

// "The <work> ran longer than the transfer bound of 30 s and was stopped."
// (a bound that is no whole number of seconds in milliseconds).
std::string transferBoundPassed(std::string_view work, long boundMs);

}  // namespace feedreader
