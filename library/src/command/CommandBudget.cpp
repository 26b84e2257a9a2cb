#include "command/CommandBudget.h"

#include "fontis/DataPrintf.h"
#include "fontis/Limits.h"

namespace fontis_cmd {

namespace {
thread_local int t_scopes = 0;
thread_local long long t_created = 0;
thread_local long long t_broadcasts = 0;
thread_local bool t_broadcastReported = false;
}  // namespace

CommandTextScope::CommandTextScope() {
    if (t_scopes++ > 0) return;
    t_created = 0;
    t_broadcasts = 0;
    t_broadcastReported = false;
}

CommandTextScope::~CommandTextScope() { --t_scopes; }

bool chargeCreation(long long cells, const char* what) {
    if (cells < 0) cells = 0;
    const long long used = t_scopes > 0 ? t_created : 0;
    if (cells > fontis::kMaxCreatedPerCommand - used) {
        DataPrintf(
            "Pool command: %s refused, it would create %lld values and objects (%lld left of %d per command "
            "text).\n",
            what ? what : "creation", cells, fontis::kMaxCreatedPerCommand - used, fontis::kMaxCreatedPerCommand);
        return false;
    }
    if (t_scopes > 0) t_created += cells;
    return true;
}

bool chargeBroadcastWrite() {
    if (t_broadcasts < fontis::kMaxBroadcastWrites) {
        ++t_broadcasts;
        return true;
    }
    if (!t_broadcastReported) {
        t_broadcastReported = true;
        DataPrintf("Pool command: broadcasts and followers stopped after %d statements.\n",
                   fontis::kMaxBroadcastWrites);
    }
    return false;
}

}  // namespace fontis_cmd
