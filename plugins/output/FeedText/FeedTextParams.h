#pragma once
// FeedText's own parameters as the host lays them out in the instance block
// (registration order; 4-byte values on 4-byte boundaries, text pointers on
// 8-byte boundaries), followed by its user-data area.

#include <cstddef>
#include <cstdint>

namespace feedtext {

// Longest texts of the text parameters, as registered.
inline constexpr int kAffixMax = 200;  // Prefix, Suffix
inline constexpr int kMarkerMax = 20;  // Until, From, Delimiter
inline constexpr int kRangeMax = 50;   // Range, LinesRange
inline constexpr int kUserDataSize = 64;

struct FeedTextParams {
    char* Prefix;
    char* Suffix;
    std::int32_t RebuildNow;
    std::int32_t TrimOptions;
    // The trim filter's option record, Empty to LinesRange.
    std::int32_t Empty;
    std::int32_t RemoveUntil;
    char* Until;
    std::int32_t RemoveFrom;
    std::int32_t pad0;
    char* From;
    std::int32_t ChooseEntry;
    std::int32_t pad1;
    char* Delimiter;
    std::int32_t Number;
    std::int32_t ChooseBytes;
    char* Range;
    std::int32_t ChooseLines;
    std::int32_t pad2;
    char* LinesRange;
    std::int32_t ReplaceEOL;
    std::int32_t ReplaceQuotation;
    std::int32_t ConvertCase;
    std::int32_t UseUnicodeConv;
    // Holds the address of the instance's binding to the text geometry.
    unsigned char UserData[kUserDataSize];
};

// Offsets from the first own parameter (64 bytes into the block).
static_assert(offsetof(FeedTextParams, Suffix) == 8);
static_assert(offsetof(FeedTextParams, RebuildNow) == 16);
static_assert(offsetof(FeedTextParams, Until) == 32);
static_assert(offsetof(FeedTextParams, From) == 48);
static_assert(offsetof(FeedTextParams, Delimiter) == 64);
static_assert(offsetof(FeedTextParams, Number) == 72);
static_assert(offsetof(FeedTextParams, Range) == 80);
static_assert(offsetof(FeedTextParams, LinesRange) == 96);
static_assert(offsetof(FeedTextParams, ReplaceEOL) == 104);
static_assert(offsetof(FeedTextParams, UseUnicodeConv) == 116);
static_assert(offsetof(FeedTextParams, UserData) == 120);

}  // namespace feedtext
