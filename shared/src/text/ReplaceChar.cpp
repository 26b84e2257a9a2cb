/*
 * Replaces each occurrence of from in a NUL-terminated text with to; replacing with NUL cuts the
 * text at the first hit.
 */
#include "fontis_shared/ReplaceChar.h"

namespace fontis {

void replaceChar(char* text, char from, char to) {
    if (text == nullptr || from == '\0') {
        return;
    }
    for (char* p = text; *p != '\0'; ++p) {
        if (*p == from) {
            *p = to;
            if (to == '\0') {
                return;
            }
        }
    }
}

}  // namespace fontis
