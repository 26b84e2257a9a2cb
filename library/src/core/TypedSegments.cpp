#include "fontis/TypedSegments.h"

namespace {
// Constant-initialised, so hooks installed from any static initialiser of the library
// are never overwritten by this file's own initialisation.
constinit TypedSegmentHooks g_hooks{};
}  // namespace

void setTypedSegmentHooks(const TypedSegmentHooks& hooks) { g_hooks = hooks; }
const TypedSegmentHooks& getTypedSegmentHooks() { return g_hooks; }
