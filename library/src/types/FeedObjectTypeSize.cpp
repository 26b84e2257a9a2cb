// How much an object of a type holds, counted through nested members.
#include <algorithm>
#include <cstring>
#include <map>

#include "fontis/DataPrintf.h"
#include "fontis/FeedObjectType.h"
#include "fontis/Limits.h"

namespace {

constexpr long long kOver = static_cast<long long>(fontis::kMaxTypeSize) + 1;

long long capped(long long n) { return std::min(n, kOver); }

// Memoised per query: types that share sub-types are each counted once, so a chain of
// types each holding the previous one twice costs linear work, not exponential.
long long sizeOf(const FeedObjectType* t, const FeedObjectTypesTable* table,
                 std::map<const FeedObjectType*, long long>& memo, int depth) {
    if (auto it = memo.find(t); it != memo.end()) return it->second;
    // Definitions cannot nest without end; a chain this deep is too large anyway.
    if (depth > fontis::kMaxNestingDepth) return kOver;
    memo[t] = kOver;  // a cycle (only possible across tables) counts as too large
    long long total = 0;
    for (const FeedObjectField* f : t->fields()) {
        const long long count = std::max(f->getSize(), 1);
        if (std::strcmp(f->getType(), "string") == 0) {
            total = capped(total + count);
            continue;
        }
        const FeedObjectType* sub = table ? table->find(f->getType()) : nullptr;
        if (!sub) continue;  // an unknown type builds nothing
        const long long each = 1 + sizeOf(sub, table, memo, depth + 1);
        total = capped(total + capped(count * std::min(each, kOver)));
    }
    memo[t] = total;
    return total;
}

}  // namespace

long long FeedObjectType::instanceSize(const FeedObjectTypesTable* table) const {
    std::map<const FeedObjectType*, long long> memo;
    return sizeOf(this, table, memo, 0);
}

bool FeedObjectType::declares(const char* fieldName) const {
    if (!fieldName) return false;
    for (const FeedObjectField* f : m_fields)
        if (std::strcmp(f->getName(), fieldName) == 0) return true;
    return false;
}

bool FeedObjectType::tooLargeWithLastField(const FeedObjectTypesTable* table) const {
    if (m_fields.empty()) return false;
    const FeedObjectField* last = m_fields.back();
    const FeedObjectType* tooLarge = instanceSize(table) > fontis::kMaxTypeSize ? this : nullptr;
    // A type read again may already be held by others: they grow with it.
    if (!tooLarge && table && table->find(m_name.c_str()) == this) {
        for (const FeedObjectType* t : table->types()) {
            if (t == this || !t->contains(m_name.c_str(), table)) continue;
            if (t->instanceSize(table) > fontis::kMaxTypeSize) {
                tooLarge = t;
                break;
            }
        }
    }
    if (!tooLarge) return false;
    DataPrintf("\t\tType %s: field %s refused, an object of type %s would hold more than %d values and objects.\n",
               m_name.c_str(), last->getName(), tooLarge->getName(), fontis::kMaxTypeSize);
    return true;
}
