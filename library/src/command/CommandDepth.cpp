/*
 * Prints the depth-limit messages and scans a command text for brace nesting deeper than
 * fontis::kMaxNestingDepth, so it can be refused before any of it runs.
 */
#include "command/CommandDepth.h"

#include "fontis/DataPrintf.h"
#include "fontis/Limits.h"

namespace fontis_cmd {

void detail::reportTooDeep() {
    DataPrintf("Pool command: nesting deeper than %d levels, the rest is skipped.\n", kMaxReentry);
}

void reportDeepText() {
    DataPrintf("Pool command refused: braces nested deeper than %d levels.\n", fontis::kMaxNestingDepth);
}

bool refuseDeepText(const char* text) {
    if (!text) return false;
    int depth = 0;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        // A doubled quote toggles the quoted stretch and both characters are consumed; a single
        // quote is plain text.
        if (p[0] == '"' && p[1] == '"') {
            quoted = !quoted;
            ++p;
            continue;
        }
        if (quoted) continue;
        if (*p == '{' && ++depth > fontis::kMaxNestingDepth) {
            reportDeepText();
            return true;
        }
        // Extra closing braces can drive depth negative, which leaves more room for later opening
        // ones.
        if (*p == '}') --depth;
    }
    return false;
}

}  // namespace fontis_cmd
