#pragma once
// The counter the reader appends to an HTTP URL written without a query
// ("?q=N", N counting up in the process), so that no cache between the reader
// and the server answers with an old copy. It is the reader's own: a text
// that shows the URL with it keeps it in view, while every query value a user
// wrote stays hidden, "?q=..." too (fontisbase/SecretPolicy.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "fontisbase/SecretPolicy.h"

namespace feedreader {

inline constexpr std::string_view kCacheCounterName = "q";

// The query appended to a URL written without one: "?q=N".
inline std::string cacheCounterQuery(std::uint64_t count) {
    return "?" + std::string(kCacheCounterName) + "=" + std::to_string(count);
}

// The counter as the secrets rule shows it, for a read of `filename`.
inline fontis::OwnQueryItem cacheCounterOf(std::string_view filename) { return {filename, kCacheCounterName}; }

}  // namespace feedreader
