/*
 * Splits a text in place at each occurrence of a separator string. NULs are written over each
 * separator and a pointer to each part is stored, with an empty part stored as null.
 */
#include "fontis_shared/SplitFields.h"

#include <cstring>

namespace fontis {

int splitFieldsByText(char* text, char** parts, int maxParts, const char* separator) {
    if (text == nullptr || parts == nullptr || maxParts <= 0) {
        return 0;
    }
    if (separator == nullptr || *separator == '\0') {
        // Nothing to cut at: the whole text is the only part.
        if (*text == '\0') {
            return 0;
        }
        parts[0] = text;
        return 1;
    }
    const std::size_t sepLen = std::strlen(separator);
    int count = 0;
    char* p = text;
    while (count < maxParts && *p != '\0') {
        if (std::strncmp(p, separator, sepLen) == 0) {
            // "a,,b" with "," gives "a", null, "b"; a trailing separator adds no further part.
            parts[count++] = nullptr;
            p += sepLen;
            continue;
        }
        parts[count++] = p;
        char* next = std::strstr(p, separator);
        if (next == nullptr) {
            break;
        }
        std::memset(next, 0, sepLen);
        p = next + sepLen;
    }
    return count;
}

}  // namespace fontis
