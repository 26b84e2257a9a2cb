/*
 * Cuts command texts in place: statements at top-level semicolons, the inside of a brace block,
 * trimmed paths with their trailing range split off, and clear or dump names resolved to fields.
 * Each helper writes terminators into the caller's buffer, so the pointers it returns point into
 * that buffer.
 */
#include "command/CommandText.h"

#include <strings.h>
#include <cstring>
#include <string_view>

#include "core/CharSet.h"
#include "fontis/DataNode.h"
#include "fontis/Fontis.h"
#include "text/TextScan.h"
#include "text/TrailingRange.h"

namespace fontis_cmd {

char* cutStatement(char* text, char** equals, int* deepest) {
    // The explicit length of 6 keeps the terminator in the set, so find also stops at the end of
    // the text, where the loop condition ends the walk.
    static constexpr CharSet kStops(std::string_view("\0;=\"{}", 6));
    StatementWalk walk;
    char* rest = nullptr;
    for (char* p = kStops.find(text); *p; p = kStops.find(p + 1)) {
        const StatementWalk::Step step = walk.step(p);
        if (step == StatementWalk::kCut) {
            rest = p + 1;
            break;
        }
        // The second quote of a pair is skipped so it cannot toggle quoted back.
        if (step == StatementWalk::kPair) ++p;
    }
    *equals = walk.equals;
    if (deepest) *deepest = walk.deepest;
    return rest;
}

char* cutBraceBlock(char* value) {
    if (!value) return nullptr;
    char* open = skipWhite(value);
    if (*open != '{') return nullptr;
    const size_t close = fontis_text::findMatchingBrace(std::string_view(open), 0);
    // For "  {a=1} b" the result points at "a=1" and the "}" becomes the terminator.
    if (close != std::string_view::npos) open[close] = '\0';
    return open + 1;
}

char* trimPathInPlace(char* text) {
    if (!text) return nullptr;
    text = skipBlanks(text);
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) text[--n] = '\0';
    return text;
}

char* rangeOfPath(char* path, bool cut) {
    if (!path) return nullptr;
    const std::size_t at = fontis_text::trailingRangeStart(path);
    if (at == std::string_view::npos) return nullptr;
    char* open = path + at;
    // For "a/b[1-3]" the path becomes "a/b" and the result is "1-3]", still ending in its closing
    // bracket.
    if (cut) *open = '\0';
    return open + 1;
}

DataField* resolveNamedField(DataNode* node, char* name, char** range) {
    if (range) *range = nullptr;
    if (!node || !name) return nullptr;
    name = trimInPlace(name);
    if (!*name) return nullptr;
    if (range) *range = rangeOfPath(name, false);
    // The comparison takes the whole name, range included, so "Fontis[0]" is not taken as the
    // root.
    if (strcasecmp(name, "Fontis") == 0) return Fontis::findRoot(node);
    return node->getField(name, 0, 0);
}

}  // namespace fontis_cmd
