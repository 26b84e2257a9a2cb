// How much an object of a type holds, counted through nested members.
#include <algorithm>
#include <cstring>
#include <map>

#include "fontis/DataPrintf.h"
#include "fontis/FeedObjectType.h"
#include "fontis/Limits.h"
#include "types/TypeGrowth.h"

namespace {

constexpr long long kOver = static_cast<long long>(fontis::kMaxTypeSize) + 1;

long long capped(long long n) { return std::min(n, kOver); }

long long g_examined = 0;

bool isString(const FeedObjectField* f) { return std::strcmp(f->getType(), "string") == 0; }

long long countOf(const FeedObjectField* f) { return std::max(f->getSize(), 1); }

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
        ++g_examined;
        if (isString(f)) {
            total = capped(total + countOf(f));
            continue;
        }
        const FeedObjectType* sub = table ? table->find(f->getType()) : nullptr;
        if (!sub) continue;  // an unknown type builds nothing
        const long long each = 1 + sizeOf(sub, table, memo, depth + 1);
        total = capped(total + capped(countOf(f) * std::min(each, kOver)));
    }
    memo[t] = total;
    return total;
}

}  // namespace

long long FeedObjectType::instanceSize(const FeedObjectTypesTable* table) const {
    std::map<const FeedObjectType*, long long> memo;
    return sizeOf(this, table, memo, 0);
}

long long FeedObjectType::declarationsExamined() { return g_examined; }

void fontis_types::noteExamined() { ++g_examined; }

bool FeedObjectType::declares(const char* fieldName) const { return fieldName && m_names.count(fieldName) > 0; }

namespace fontis_types {

TypeGrowth::TypeGrowth(const FeedObjectType& grown, const FeedObjectTypesTable* table)
    : m_grown(grown), m_table(table) {
    m_holders.push_back({&grown, grown.instanceSize(table), 1});
    // A type read again may already be held by others: they grow with it.
    if (!table || table->find(grown.getName()) != &grown) return;
    for (const FeedObjectType* t : table->types()) {
        if (t == &grown || !t->contains(grown.getName(), table)) continue;
        m_holders.push_back({t, t->instanceSize(table), copiesIn(t, 0)});
    }
}

long long TypeGrowth::cost(const FeedObjectField& f) {
    if (isString(&f)) return countOf(&f);
    const FeedObjectType* sub = m_table ? m_table->find(f.getType()) : nullptr;
    if (!sub) return 0;
    return capped(countOf(&f) * capped(1 + sizeOf(sub, m_table, m_sizes, 1)));
}

long long TypeGrowth::copiesIn(const FeedObjectType* holder, int depth) {
    if (auto it = m_copies.find(holder); it != m_copies.end()) return it->second;
    if (depth > fontis::kMaxNestingDepth) return kOver;
    m_copies[holder] = kOver;  // a cycle counts as too many
    long long total = 0;
    for (const FeedObjectField* f : holder->fields()) {
        ++g_examined;
        if (isString(f)) continue;
        if (std::strcmp(f->getType(), m_grown.getName()) == 0) {
            total = capped(total + countOf(f));
            continue;
        }
        const FeedObjectType* sub = m_table ? m_table->find(f->getType()) : nullptr;
        if (sub) total = capped(total + capped(countOf(f) * copiesIn(sub, depth + 1)));
    }
    m_copies[holder] = total;
    return total;
}

const FeedObjectType* TypeGrowth::tooLargeWith(const FeedObjectField& f) {
    const long long c = cost(f);
    for (const Holder& h : m_holders)
        if (capped(h.size + capped(h.copies * c)) > fontis::kMaxTypeSize) return h.type;
    return nullptr;
}

void TypeGrowth::add(const FeedObjectField& f) {
    const long long c = cost(f);
    for (Holder& h : m_holders) h.size = capped(h.size + capped(h.copies * c));
}

}  // namespace fontis_types
