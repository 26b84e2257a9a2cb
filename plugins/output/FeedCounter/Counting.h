#pragma once
// One step of the counter, without a host.

#include <cstdint>

namespace feedcounter {

// The count after one value: "RESET" in any letter case returns to `from`;
// otherwise it moves by `step` towards `to` (up when from < to, else down) and
// starts again at `from` when it leaves the range. Worked out in 64 bits, so
// no range near the ends of a 32-bit integer can overflow.
std::int32_t nextCount(std::int32_t count, const char* value, std::int32_t from, std::int32_t to, std::int32_t step);

}  // namespace feedcounter
