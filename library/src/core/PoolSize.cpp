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

std::string poolRefusal(long long cells) {
    const long long now = poolCells();
    if (cells <= fontis::kMaxPoolSize - now) return {};
    return "the pools would hold more than " + std::to_string(fontis::kMaxPoolSize) + " values and objects (" +
           std::to_string(now) + " now)";
}

bool roomInPool(long long cells, const char* what) {
    const std::string refusal = poolRefusal(cells);
    if (refusal.empty()) return true;
    report("%s refused: %s", what ? what : "creation", refusal.c_str());
    return false;
}

}  // namespace fontis::detail
