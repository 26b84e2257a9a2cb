/*
 * Walks command texts character by character, tracking a quoted flag and the brace depth. All
 * public functions share the one scan routine and differ only in their stop test.
 */
#include "text/TextScan.h"

namespace fontis_text {

namespace {

struct ScanState {
    bool quoted = false;
    int depth = 0;
};

// Walks the text, calling stop(i) for each character outside quotes; the
// callback sees the brace depth before the character is applied. `end`, when
// given, receives the state where the walk ended.
template <typename F>
size_t scan(std::string_view text, size_t from, F stop, ScanState* end = nullptr) {
    ScanState st;
    size_t at = std::string_view::npos;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        // A single '"' is an ordinary character; only the two-character pair switches quoting, and
        // the pair is skipped whole.
        if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            st.quoted = !st.quoted;
            ++i;
            continue;
        }
        if (st.quoted) continue;
        if (stop(i, c, st.depth)) {
            at = i;
            break;
        }
        // The depth changes after the stop test, and a stray '}' can take it below zero.
        if (c == '{')
            ++st.depth;
        else if (c == '}')
            --st.depth;
    }
    if (end) *end = st;
    return at;
}

}  // namespace

size_t findOutside(std::string_view text, char c) {
    return scan(text, 0, [c](size_t, char ch, int depth) { return depth == 0 && ch == c; });
}

std::vector<std::string_view> splitOutsideAll(std::string_view text, char c) {
    std::vector<std::string_view> out;
    // "a,{b,c},d" split at ',' gives "a", "{b,c}" and "d"; empty text gives no pieces, and a
    // leading separator gives an empty first piece.
    while (!text.empty()) {
        size_t p = findOutside(text, c);
        if (p == std::string_view::npos) {
            out.push_back(text);
            break;
        }
        out.push_back(text.substr(0, p));
        text.remove_prefix(p + 1);
    }
    return out;
}

size_t findMatchingBrace(std::string_view text, size_t open) {
    if (open >= text.size() || text[open] != '{') return std::string_view::npos;
    // The '{' at open takes the depth from 0 to 1, so its match is the first '}' seen at depth 1.
    return scan(text, open, [](size_t, char ch, int depth) { return ch == '}' && depth == 1; });
}

TextShape shapeOf(std::string_view text) {
    ScanState end;
    TextShape shape;
    shape.strayClose = scan(
        text, 0, [](size_t, char ch, int depth) { return ch == '}' && depth == 0; }, &end);
    shape.quoteOpen = end.quoted;
    shape.braceOpen = end.depth > 0;
    return shape;
}

}  // namespace fontis_text
