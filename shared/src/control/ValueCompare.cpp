/*
 * Compares texts as unsigned bytes while forgiving one trailing line feed, and accepts a number
 * only when nothing but blanks follows it.
 */
#include "fontis_shared/ValueCompare.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace fontis {

int compareText(const char* a, const char* b) {
    if (!a) a = "";
    if (!b) b = "";
    const std::size_t la = std::strlen(a), lb = std::strlen(b);
    std::size_t n = 0;
    bool common = false;
    // For example, "abc\n" against "abc" compares only 3 bytes and gives 0, while "abc\n\n"
    // against "abc" still differs.
    if (la == lb + 1 && a[la - 1] == '\n') {
        n = lb;
        common = true;
    } else if (lb == la + 1 && b[lb - 1] == '\n') {
        n = la;
        common = true;
    }
    const int r = common ? std::memcmp(a, b, n) : std::strcmp(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool readCompleteNumber(const char* text, float& out) {
    if (!text) return false;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // Empty or all-blank text reads nothing and fails, as does "1.5 x" below. out changes only on
    // success.
    if (end == text) return false;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') return false;
    out = v;
    return true;
}

}  // namespace fontis
