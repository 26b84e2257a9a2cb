/*
 * Charges creations and broadcast statements against the running thread's CommandThread counters,
 * and words the refusals. budgetUsed counts what was created only while a CommandTextScope is
 * open, so outside a command text each creation is measured alone against the per-text limit.
 * chargeCreation checks the text's budget first, then the pools, and records the cells only when
 * both pass.
 */
#include "budget/CommandBudget.h"

#include "core/PoolSize.h"

#include "fontis/DataPrintf.h"
#include "fontis/Limits.h"

namespace fontis_cmd {

namespace {
long long budgetUsed(const detail::CommandThread& thread) { return thread.scopes > 0 ? thread.created : 0; }

long long poolBytesOf(long long cells, long long extraBytes) { return cells * fontis::detail::kCellBytes + extraBytes; }
}  // namespace

std::string budgetRefusal(long long cells) {
    const long long used = budgetUsed(detail::commandThread());
    // Comparing against what is left, rather than adding cells to used, keeps a huge request from
    // overflowing: with 10 left, 11 cells are refused and 10 pass.
    if (cells <= fontis::kMaxCreatedPerCommand - used) return {};
    return "the command text would create more than " + std::to_string(fontis::kMaxCreatedPerCommand) +
           " values and objects";
}

std::string creationRefusal(long long cells, long long extraBytes) {
    std::string refusal = budgetRefusal(cells);
    // A budget refusal takes precedence, so the pools are asked only when the budget allows.
    return refusal.empty() ? fontis::detail::poolRefusal(poolBytesOf(cells, extraBytes)) : refusal;
}

bool chargeCreation(long long cells, const char* what, long long extraBytes) {
    // A negative count is charged as zero, so it can never give budget back.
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
    if (!fontis::detail::roomInPool(poolBytesOf(cells, extraBytes), what)) return false;
    // Outside a scope nothing is recorded, so lone creations never add up.
    if (thread.scopes > 0) thread.created += cells;
    return true;
}

bool chargeBroadcastWrite() {
    detail::CommandThread& thread = detail::commandThread();
    if (thread.broadcasts < fontis::kMaxBroadcastWrites) {
        ++thread.broadcasts;
        return true;
    }
    // broadcastReported is reset by openBudget, so the message appears once per outermost command
    // text.
    if (!thread.broadcastReported) {
        thread.broadcastReported = true;
        DataPrintf("Pool command: broadcasts and followers stopped after %d statements.\n",
                   fontis::kMaxBroadcastWrites);
    }
    return false;
}

}  // namespace fontis_cmd
