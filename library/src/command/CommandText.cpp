#include "command/CommandText.h"

#include <strings.h>
#include <cstring>
#include <string_view>

#include "command/TextScan.h"
#include "core/CharSet.h"
#include "fontis/DataNode.h"
#include "fontis/Fontis.h"

namespace fontis_cmd {

char* cutStatement(char* text, char** equals, int* deepest) {
    static constexpr CharSet kStops(std::string_view("\0;=\"{}", 6));
    *equals = nullptr;
    int depth = 0;
    int most = 0;
    bool quoted = false;
    for (char* p = text;; ++p) {
        p = kStops.find(p);
        switch (*p) {
            case '\0':
                if (deepest) *deepest = most;
                return nullptr;
            case '=':
                if (!*equals) *equals = p;
                break;
            case '"':
                // A pair opens or closes a quoted stretch; the next quote starts a new pair.
                if (p[1] == '"') {
                    quoted = !quoted;
                    ++p;
                }
                break;
            case '{':
                if (!quoted && ++depth > most) most = depth;
                break;
            case '}':
                if (!quoted) --depth;
                break;
            default:  // ';'
                if (!quoted && depth == 0) {
                    *p = '\0';
                    if (deepest) *deepest = most;
                    return p + 1;
                }
                break;
        }
    }
}

StatementCuts::StatementCuts(char* text) {
    for (char* s = text; s;) {
        Statement statement{};
        int deepest = 0;
        char* rest = cutStatement(s, &statement.equals, &deepest);
        if (deepest > m_deepest) m_deepest = deepest;
        statement.text = skipWhite(s);
        if (*statement.text) {
            if (m_count < kInline)
                m_first[m_count] = statement;
            else
                m_more.push_back(statement);
            ++m_count;
        }
        s = rest;
    }
}

char* cutInsideBraces(char* value) {
    if (!value) return nullptr;
    char* open = std::strchr(value, '{');
    if (!open) return nullptr;
    const size_t close = fontis_text::findMatchingBrace(std::string_view(open), 0);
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
    const size_t n = std::strlen(path);
    if (n == 0 || path[n - 1] != ']') return nullptr;
    char* open = std::strrchr(path, '[');
    if (!open) return nullptr;
    if (cut) *open = '\0';
    return open + 1;
}

DataField* resolveNamedField(DataNode* node, char* name, char** range) {
    if (range) *range = nullptr;
    if (!node || !name) return nullptr;
    name = trimInPlace(name);
    if (!*name) return nullptr;
    if (range) *range = rangeOfPath(name, false);
    if (strcasecmp(name, "Fontis") == 0) return Fontis::findRoot(node);
    return node->getField(name, 0, 0);
}

}  // namespace fontis_cmd
