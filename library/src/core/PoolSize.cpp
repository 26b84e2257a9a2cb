#include "PoolSize.h"

#include <atomic>
#include <cstdio>

#include "Report.h"
#include "fontis/Limits.h"

namespace fontis::detail {

namespace {
// Fields are made and dropped on the host's thread and on reader workers.
std::atomic<long long> g_bytes{0};
// What the pools took when a creation was last refused, -1 before any: the refusal
// is said again only once they have taken less since.
std::atomic<long long> g_refusedAt{-1};

std::string megabytes(long long bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}
}  // namespace

void countPoolBytes(long long delta) { g_bytes.fetch_add(delta, std::memory_order_relaxed); }

long long poolBytes() { return g_bytes.load(std::memory_order_relaxed); }

bool fitsInPool(long long bytes) { return bytes <= fontis::kMaxPoolBytes - poolBytes(); }

std::string poolRefusal(long long bytes) {
    const long long now = poolBytes();
    if (bytes <= fontis::kMaxPoolBytes - now) return {};
    return "the pools would take more than " + megabytes(fontis::kMaxPoolBytes) + " (" + megabytes(now) + " now)";
}

bool roomInPool(long long bytes, const char* what) {
    const std::string refusal = poolRefusal(bytes);
    if (refusal.empty()) return true;
    const long long now = poolBytes();
    const long long before = g_refusedAt.exchange(now, std::memory_order_relaxed);
    if (before < 0 || now < before)
        report("%s refused: %s (said once while the pools stay so)", what ? what : "creation", refusal.c_str());
    return false;
}

}  // namespace fontis::detail
