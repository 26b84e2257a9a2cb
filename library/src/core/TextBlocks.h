// Reading text sixteen bytes at a time, to find the few characters that matter in it
// without a test a character.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace fontis_text {

// The 16 bytes at p. Inside one page the read may pass the end of the text (it can
// never fault there), which the address sanitizer is told to let be; a block that
// would reach into the next page is read byte by byte, up to the text's end (zeros
// after it).
__attribute__((no_sanitize("address"))) inline __m128i blockAt(const char* p) {
    constexpr std::uintptr_t kPage = 4096;
    if ((reinterpret_cast<std::uintptr_t>(p) & (kPage - 1)) <= kPage - 16)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    alignas(16) char bytes[16] = {};
    for (std::size_t i = 0; i < 16 && (bytes[i] = p[i]) != '\0'; ++i) {}
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

// One bit for each byte of the block equal to c.
inline unsigned bytesEqual(__m128i block, char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

}  // namespace fontis_text
#endif
