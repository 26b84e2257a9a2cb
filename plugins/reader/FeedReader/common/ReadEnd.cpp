/*
 * Tells whether the read has ended and why, from two sources: the worker's stop flag and the
 * canceller's ending state. A stop wins over a passed deadline, so a read that is both stopped and
 * timed out reports only the stop.
 */
#include "common/ReadEnd.h"

namespace feedreader {

bool ReadEnd::reached() const {
    return (stop && stop->load()) || (statements && statements->ended() != ReadEnding::Ended::No);
}

bool ReadEnd::stopped() const {
    return (stop && stop->load()) || (statements && statements->ended() == ReadEnding::Ended::Stopped);
}

bool ReadEnd::timedOut() const {
    // The check of stopped() keeps timedOut() false whenever the stop flag is set, so reason()
    // never gives both answers.
    return statements && statements->ended() == ReadEnding::Ended::TimedOut && !stopped();
}

std::string ReadEnd::reason(std::string_view work) const {
    if (stopped()) return "The read was stopped.";
    if (timedOut()) return transferBoundPassed(work, boundMs);
    return {};
}

// For example, a boundMs of 30000 gives "30 s", and 2500 gives "2500 ms".
std::string transferBoundPassed(std::string_view work, long boundMs) {
    // The worker's bound is whole seconds; a handler's own may be shorter.
    const std::string bound =
        boundMs % 1000 == 0 ? std::to_string(boundMs / 1000) + " s" : std::to_string(boundMs) + " ms";
    return "The " + std::string(work) + " ran longer than the transfer bound of " + bound + " and was stopped.";
}

}  // namespace feedreader
