#pragma once
// The 'DATA' message that offers a ribbon geometry one or more points: which
// components are given, the first and last point index (0-based) and the
// values, element 0 belonging to the first index. A packed, little-endian
// record of 3612 bytes, as the ribbon geometry reads it.

#include <cstddef>
#include <cstdint>

namespace feedgraphpoint {

inline constexpr int kRibbonPoints = 300;

#pragma pack(push, 1)
struct RibbonPointMessage {
    std::uint8_t xGiven = 0;
    std::uint8_t yGiven = 0;
    std::uint8_t wGiven = 0;
    std::uint8_t padding = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
    float x[kRibbonPoints] = {};
    float y[kRibbonPoints] = {};
    float w[kRibbonPoints] = {};
};
#pragma pack(pop)
static_assert(sizeof(RibbonPointMessage) == 3612, "the ribbon reads a record of 3612 bytes");
static_assert(offsetof(RibbonPointMessage, x) == 12 && offsetof(RibbonPointMessage, y) == 1212 &&
                  offsetof(RibbonPointMessage, w) == 2412,
              "the ribbon reads the values at fixed offsets");

// The reply cell's value before sending; still there afterwards, the ribbon
// did not take the message.
inline constexpr std::uint64_t kRibbonNotTaken = static_cast<std::uint64_t>(std::int64_t{-1234});

}  // namespace feedgraphpoint
