// Bounds on the recursion of command texts: nested structure values, broadcasts over
// "*" and repetition on followers all re-enter the executor.
#pragma once

#include "budget/CommandThread.h"

namespace fontis_cmd {

namespace detail {
void reportTooDeep();
}

// Deepest re-entry of the executor (nested braces count about twice, once for the
// text and once for its statement; broadcasts and followers once per level).
inline constexpr int kMaxReentry = 256;

// Counts one level of re-entry for its lifetime; `ok` is false (and a message has been
// printed) when the limit is reached, and the caller must then do nothing.
class ReentryGuard {
public:
    ReentryGuard() : ReentryGuard(detail::commandThread()) {}
    // With the thread's counters already found (CommandTextScope::thread()).
    explicit ReentryGuard(detail::CommandThread& thread) : m_thread(thread), m_ok(thread.depth < kMaxReentry) {
        if (m_ok)
            ++thread.depth;
        else
            detail::reportTooDeep();
    }
    ~ReentryGuard() {
        if (m_ok) --m_thread.depth;
    }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    bool ok() const { return m_ok; }
    // True for the guard of an outside entry (no command was running before it).
    bool outermost() const { return m_ok && m_thread.depth == 1; }

private:
    detail::CommandThread& m_thread;
    bool m_ok;
};

// True when no command is running on this thread (the caller is an outside entry).
inline bool atTopLevel(const detail::CommandThread& thread = detail::commandThread()) { return thread.depth == 0; }

// True, with a message, when text nests braces deeper than fontis::kMaxNestingDepth
// (outside quoted stretches). Outside entries check this before changing anything.
bool refuseDeepText(const char* text);
// The message of that refusal.
void reportDeepText();

}  // namespace fontis_cmd
