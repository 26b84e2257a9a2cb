// How many values and objects the pools of the process hold, against
// fontis::kMaxPoolSize: every field counts one, a value each element past its first.
#pragma once

#include <string>

namespace fontis::detail {

void countPoolCells(long long delta);
long long poolCells();

// True when `cells` more fit under fontis::kMaxPoolSize; else false after a
// message naming `what` (the caller then creates nothing).
bool roomInPool(long long cells, const char* what);

// Why `cells` more do not fit ("the pools would hold more than ..."), empty when they do.
std::string poolRefusal(long long cells);

}  // namespace fontis::detail
