// What one command text may cost in total: elements created and broadcast statements.
// Depth limits alone do not bound work: a short text can create many elements in
// several statements, or broadcast over a wide tree at every level.
#pragma once

#include <string>

#include "budget/CommandThread.h"

namespace fontis_cmd {

namespace detail {
inline void openBudget(CommandThread& thread) {
    thread.created = 0;
    thread.broadcasts = 0;
    thread.broadcastReported = false;
}
}  // namespace detail

// Opens the budget of one command text for its lifetime. Nested scopes (a text run
// from inside another) share the outermost one.
class CommandTextScope {
public:
    CommandTextScope() : CommandTextScope(detail::commandThread()) {}
    // With the thread's counters already found.
    explicit CommandTextScope(detail::CommandThread& thread) : m_thread(thread) {
        if (m_thread.scopes++ == 0) detail::openBudget(m_thread);
    }
    ~CommandTextScope() { --m_thread.scopes; }
    CommandTextScope(const CommandTextScope&) = delete;
    CommandTextScope& operator=(const CommandTextScope&) = delete;
    // The running thread's counters, for a ReentryGuard opened beside this scope.
    detail::CommandThread& thread() const { return m_thread; }

private:
    detail::CommandThread& m_thread;
};

// Charges `cells` values and objects (as fontis::kMaxTypeSize counts them) against
// the running command text's budget of fontis::kMaxCreatedPerCommand, and checks that
// they fit in the pools (fontis::kMaxPoolBytes) with `extraBytes` more that the
// creation holds besides its cells (a row's key, an array's lists). Outside a command
// text one creation alone is held to these bounds. False, with a message naming
// `what`, when refused: the caller must then create nothing.
bool chargeCreation(long long cells, const char* what, long long extraBytes = 0);

// Why the running command text may create no `cells` values and objects more (its
// budget), empty when it may; charges and says nothing.
std::string budgetRefusal(long long cells);

// Why chargeCreation would refuse (the running text's budget or what the pools take),
// empty when it would not; charges and says nothing.
std::string creationRefusal(long long cells, long long extraBytes = 0);

// Charges one statement that a broadcast issues, or that a follower node repeats,
// against fontis::kMaxBroadcastWrites; false (with one message per command text) when
// the budget is spent.
bool chargeBroadcastWrite();

}  // namespace fontis_cmd
