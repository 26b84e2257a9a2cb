// Fuzz target: what a table keeps of its types while a definition text is read.
// The input is one file's text, read into a table of its own. Every type's size is
// then measured afresh from its declarations and must equal the size the table
// kept up to date member by member (types declared again included), and no type
// may hold more than fontis::kMaxTypeSize values and objects or nest deeper than
// fontis::kMaxNestingDepth levels: every declaration that would have made one do
// so was refused.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "fontis/FeedObjectType.h"
#include "fontis/Limits.h"
#include "fuzz_support.h"

namespace {

struct Fresh {
    long long size = 0;
    int height = 0;
};

constexpr long long kOver = fontis::kMaxTypeSize + 1LL;

// One type from its declarations, sub-types by name in the table; a type met again
// while it is measured (a cycle) counts as too large.
Fresh measure(const FeedObjectType* t, const FeedObjectTypesTable& table, std::map<const FeedObjectType*, Fresh>& done,
              std::map<const FeedObjectType*, bool>& open) {
    if (auto it = done.find(t); it != done.end()) return it->second;
    if (open[t]) return {kOver, fontis::kMaxNestingDepth + 1};
    open[t] = true;
    Fresh m;
    for (const FeedObjectField* f : t->fields()) {
        const long long count = std::max(f->getSize(), 1);
        if (std::strcmp(f->getType(), "string") == 0) {
            m.size = std::min(m.size + count, kOver);
            continue;
        }
        const FeedObjectType* sub = table.find(f->getType());
        if (!sub) continue;
        const Fresh each = measure(sub, table, done, open);
        m.size = std::min(m.size + std::min(count * (1 + each.size), kOver), kOver);
        m.height = std::max(m.height, each.height + 1);
    }
    open[t] = false;
    return done[t] = m;
}

void check(bool ok, const char* what, const FeedObjectType* t) {
    if (ok) return;
    std::fprintf(stderr, "type measures: %s for type %s\n", what, t->getName());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silence();
    FeedObjectTypesTable table;
    table.parseDefinitions(std::string(reinterpret_cast<const char*>(data), size));
    std::map<const FeedObjectType*, Fresh> done;
    std::map<const FeedObjectType*, bool> open;
    for (const FeedObjectType* t : table.types()) {
        const Fresh m = measure(t, table, done, open);
        check(m.size <= fontis::kMaxTypeSize, "more values and objects than a type may hold", t);
        check(m.height <= fontis::kMaxNestingDepth, "objects nested deeper than allowed", t);
        check(t->instanceSize(&table) == m.size, "the kept size differs from the size measured afresh", t);
    }
    return 0;
}
