// How many values and objects the pools of the process hold, against
// fontis::kMaxPoolSize: every field counts one, a value each element past its first.
#pragma once

namespace fontis::detail {

void countPoolCells(long long delta);
long long poolCells();

// True when `cells` more fit under fontis::kMaxPoolSize; else false after a
// message naming `what` (the caller then creates nothing).
bool roomInPool(long long cells, const char* what);

}  // namespace fontis::detail
