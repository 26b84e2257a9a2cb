#pragma once
// When FeedTimer runs: every `interval` on average. A period starts where the
// last one was due, not where the frame that ran it happened to fall, so the
// frames' lateness does not add up; a frame that comes half an interval or
// more after the run was due is a stall, and the next period starts from that
// frame instead of catching up with runs in a burst.

#include <cstdint>

namespace feedtimer {

// Whether a run is due at `now` in the period that started at `start`.
inline bool due(std::int64_t start, std::int64_t now, std::int64_t interval) { return now - start >= interval; }

// The start of the next period after a run at `now`.
inline std::int64_t nextStart(std::int64_t start, std::int64_t now, std::int64_t interval) {
    const std::int64_t dueAt = start + interval;
    return now - dueAt >= interval / 2 ? now : dueAt;
}

}  // namespace feedtimer
