/*
 * Checks and charges the per-command-text limits on created values and objects and on broadcast
 * statements, using the running thread's counters. creationRefusal only reports why a creation of
 * a given size would be refused, checking the text's bound first and then the pool's.
 * chargeCreation makes the same two checks and adds the cells to the text's total only when both
 * pass and a scope is open. Broadcast statements are counted whether or not a scope is open.
 */
#include "command/CommandBudget.h"

#include "core/PoolSize.h"

#include "fontis/DataPrintf.h"
#include "fontis/Limits.h"

namespace fontis_cmd {

namespace {
// Outside any command-text scope nothing counts as used, so one creation is judged against the
// whole bound on its own.
long long budgetUsed(const detail::CommandThread& thread) { return thread.scopes > 0 ? thread.created : 0; }
}  // namespace

std::string creationRefusal(long long cells) {
    const long long used = budgetUsed(detail::commandThread());
    // Subtracting from the bound instead of adding cells to used never forms a sum that could
    // overflow for a huge cells.
    if (cells > fontis::kMaxCreatedPerCommand - used)
        return "the command text would create more than " + std::to_string(fontis::kMaxCreatedPerCommand) +
               " values and objects";
    return fontis::detail::poolRefusal(cells);
}

bool chargeCreation(long long cells, const char* what) {
    // Negative counts are clamped so they can never lower the running total.
    if (cells < 0) cells = 0;
    detail::CommandThread& thread = detail::commandThread();
    const long long used = budgetUsed(thread);
    if (cells > fontis::kMaxCreatedPerCommand - used) {
        DataPrintf(
            "Pool command: %s refused, it would create %lld values and objects (%lld left of %d per command "
            "text).\n",
            what ? what : "creation", cells, fontis::kMaxCreatedPerCommand - used, fontis::kMaxCreatedPerCommand);
        return false;
    }
    // The pool check runs only after the text bound passes, and nothing is charged unless both
    // pass.
    if (!fontis::detail::roomInPool(cells, what)) return false;
    if (thread.scopes > 0) thread.created += cells;
    return true;
}

bool chargeBroadcastWrite() {
    detail::CommandThread& thread = detail::commandThread();
    if (thread.broadcasts < fontis::kMaxBroadcastWrites) {
        ++thread.broadcasts;
        return true;
    }
    // Only the first refusal prints; later calls return false silently while the flag stays set.
    if (!thread.broadcastReported) {
        thread.broadcastReported = true;
        DataPrintf("Pool command: broadcasts and followers stopped after %d statements.\n",
                   fontis::kMaxBroadcastWrites);
    }
    return false;
}

}  // namespace fontis_cmd
