#include "PoolSize.h"

#include <atomic>

#include "Report.h"
#include "fontis/Limits.h"

namespace fontis::detail {

namespace {
// Fields are made and dropped on the host's thread and on reader workers.
std::atomic<long long> g_cells{0};
}  // namespace

void countPoolCells(long long delta) { g_cells.fetch_add(delta, std::memory_order_relaxed); }

long long poolCells() { return g_cells.load(std::memory_order_relaxed); }

bool roomInPool(long long cells, const char* what) {
    const long long now = poolCells();
    if (cells <= fontis::kMaxPoolSize - now) return true;
    report("%s refused: the pools would hold more than %lld values and objects (%lld now)", what ? what : "creation",
           fontis::kMaxPoolSize, now);
    return false;
}

}  // namespace fontis::detail
