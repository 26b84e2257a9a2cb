#pragma once
// FeedLUImage's own parameters: twenty pairs of a value and its image.

#include "kestra/frame/ParameterTable.h"

namespace feedluimage {

inline constexpr int kPairs = 20;

#define FEEDLUIMAGE_PAIR(P, n) P(String, Value##n, "Value" #n, "", 20, 30) P(Image, Image##n, "Image" #n, "")
// clang-format off
#define FEEDLUIMAGE_PARAMETERS(P)                                                                   \
    FEEDLUIMAGE_PAIR(P, 0)  FEEDLUIMAGE_PAIR(P, 1)  FEEDLUIMAGE_PAIR(P, 2)  FEEDLUIMAGE_PAIR(P, 3)  \
    FEEDLUIMAGE_PAIR(P, 4)  FEEDLUIMAGE_PAIR(P, 5)  FEEDLUIMAGE_PAIR(P, 6)  FEEDLUIMAGE_PAIR(P, 7)  \
    FEEDLUIMAGE_PAIR(P, 8)  FEEDLUIMAGE_PAIR(P, 9)  FEEDLUIMAGE_PAIR(P, 10) FEEDLUIMAGE_PAIR(P, 11) \
    FEEDLUIMAGE_PAIR(P, 12) FEEDLUIMAGE_PAIR(P, 13) FEEDLUIMAGE_PAIR(P, 14) FEEDLUIMAGE_PAIR(P, 15) \
    FEEDLUIMAGE_PAIR(P, 16) FEEDLUIMAGE_PAIR(P, 17) FEEDLUIMAGE_PAIR(P, 18) FEEDLUIMAGE_PAIR(P, 19)
// clang-format on
KESTRA_PARAMETER_TABLE(FeedLUImageParams, FEEDLUIMAGE_PARAMETERS)

// The pairs in order: the value texts and the image names, as the block holds them.
struct Pair {
    char* value;
    char* image;
};
static_assert(sizeof(FeedLUImageParams) == kPairs * sizeof(Pair));

}  // namespace feedluimage
