/*
 * Checks intToHex, which writes a 64-bit value as 16 upper-case hex digits padded with zeros, and
 * hexToInt, which reads hex in either case. The tests also fix hexToInt's results on null, empty,
 * non-digit and overlong input.
 */
#include "fontis_shared/HexText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using fontis::hexToInt;
using fontis::intToHex;

TEST(HexText, KnownValues) {
    EXPECT_EQ(intToHex(255), "00000000000000FF");
    EXPECT_EQ(hexToInt("ff"), 255u);
    EXPECT_EQ(hexToInt("FF"), 255u);
    EXPECT_EQ(hexToInt("00000000000000FF"), 255u);
    EXPECT_EQ(intToHex(0x0123456789ABCDEFULL), "0123456789ABCDEF");
}

TEST(HexText, RoundTrips) {
    for (const std::uint64_t value : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{0xDEADBEEF},
                                      std::uint64_t{0x7FFF123456789ABCULL}, UINT64_MAX}) {
        const std::string text = intToHex(value);
        EXPECT_EQ(text.size(), 16u);
        EXPECT_EQ(hexToInt(text.c_str()), value) << text;
    }
}

TEST(HexText, LenientInput) {
    EXPECT_EQ(hexToInt(nullptr), 0u);
    EXPECT_EQ(hexToInt(""), 0u);
    EXPECT_EQ(hexToInt("1g"), 0x10u);                      // a non-digit counts as 0
    // Each digit shifts the value four bits left, so only the last 16 digits remain: here, all
    // F's.
    EXPECT_EQ(hexToInt("1FFFFFFFFFFFFFFFF"), UINT64_MAX);  // 17th digit pushes the first out
}

}  // namespace
