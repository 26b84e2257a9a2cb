/*
 * Splits a field name carrying an optional size, as in "pos[3]" or "pos 3", into the name and an
 * element count.
 */
#include "fontis_shared/PoolFieldName.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fontis/Limits.h"

namespace fontis {

SizedFieldName splitSizedFieldName(const char* text) {
    SizedFieldName out;
    if (!text) return out;
    const std::size_t cut = std::strcspn(text, "[] ");
    out.name.assign(text, cut);
    if (text[cut] == '\0') return out;
    const char* p = text + cut + 1;
    char* end = nullptr;
    long long first = std::strtoll(p, &end, 10);
    if (end == p) return out;
    long long count = first;
    if (*end == '-') {
        const char* q = end + 1;
        long long second = std::strtoll(q, &end, 10);
        if (end != q) count = second;
    }
    // For a range, the second number becomes the count, so "v[2-6]" gives 6. Counts clamp to
    // 1..kMaxValueElements, so "v[0]" gives 1. Without digits after the separator, the size keeps
    // its default.
    out.size = static_cast<int>(std::clamp<long long>(count, 1, kMaxValueElements));
    return out;
}

}  // namespace fontis
