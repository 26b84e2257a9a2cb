// How much an object of a type holds, and the checks of a type taking new members.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fontis/FeedObjectType.h"
#include "fontis/Limits.h"
#include "types/TypeGrowth.h"

long long FeedObjectType::instanceSize(const FeedObjectTypesTable* table) const {
    const fontis_types::Measure m = table ? table->index().measure(*this) : fontis_types::measureValues(*this);
    return m.tooLarge() ? fontis_types::kOverSize : m.size;
}

bool FeedObjectType::declares(const char* fieldName) const { return fieldName && m_names.count(fieldName) > 0; }

namespace fontis_types {

namespace {

constexpr int kMaxDepth = fontis::kMaxNestingDepth;

}  // namespace

TypeGrowth::TypeGrowth(const FeedObjectType& grown, const FeedObjectTypesTable* table)
    : m_grown(grown), m_table(table) {}

TypeGrowth::~TypeGrowth() {
    // Members the index will not see through a growth: it measures everything anew.
    if (m_unseen || (m_grew && !followed() && m_grown.m_table)) noteUnfollowedChange();
}

bool TypeGrowth::followed() const { return m_table && m_grown.m_table == m_table && !m_grown.m_shared; }

// Made when the first member is checked: a declaration that adds nothing costs
// nothing, and a type declared again while what it changes stays as it was goes on
// with the growth it had.
Growth& TypeGrowth::growth() {
    if (m_growth) return *m_growth;
    if (m_table) m_index = &m_table->index();
    if (followed()) {
        m_growth = m_index->growthOf(m_grown, [this](Growth& g) { begin(g); });
    } else {
        m_growth = std::make_shared<Growth>();
        begin(*m_growth);
    }
    return *m_growth;
}

void TypeGrowth::begin(Growth& g) {
    g.type = &m_grown;
    g.before = m_index ? m_index->measure(m_grown) : measureValues(m_grown);
    g.height = g.before.height;
    if (m_index) findHolders(g);
}

// The types holding the grown one, found from the index, and each holder's
// declarations that lead down to the grown type or to another holder.
struct TypeGrowth::Holders {
    struct Edge {
        int from, to;  // holders by position; to is -1 for the grown type
        long long count;
    };
    std::vector<const FeedObjectType*> found;
    std::vector<Edge> edges;
    // The edges ordered by holder: holder i's are down[first[i]] to down[first[i + 1] - 1].
    std::vector<std::size_t> first;
    std::vector<Edge> down;
};

// Every type holding the grown one, by the declarations naming it and, in turn,
// naming those types; then how many objects of the grown type each holds and how
// far down. Only the types holding the table's type of the grown name grow with it.
void TypeGrowth::findHolders(Growth& g) {
    Holders holders;
    gatherHolders(g, holders);
    // Another type of its name is the table's: the types found hold that one, and
    // none grows with this.
    if (m_table->find(m_grown.getName()) != &m_grown || !followed()) return;
    orderByHolder(holders);
    countCopies(g, holders);
    findTightest(g);
}

void TypeGrowth::gatherHolders(Growth& g, Holders& holders) {
    std::unordered_map<const FeedObjectType*, int> position;  // in found
    const auto holdersOf = [&](const std::string& name, int target) {
        for (const TypeIndex::Holding& h : m_index->holdersOf(name)) {
            noteExamined();
            if (h.holder == &m_grown) continue;  // only a cycle, which the checks never make
            const auto [at, added] = position.emplace(h.holder, static_cast<int>(holders.found.size()));
            if (added) {
                holders.found.push_back(h.holder);
                g.holding.insert(h.holder);
            }
            holders.edges.push_back({at->second, target, h.count});
        }
    };
    holdersOf(m_grown.m_name, -1);
    // A type holds the types holding the table's type of its name.
    for (std::size_t i = 0; i < holders.found.size(); ++i)
        if (m_table->find(holders.found[i]->getName()) == holders.found[i])
            holdersOf(holders.found[i]->m_name, static_cast<int>(i));
}

void TypeGrowth::orderByHolder(Holders& holders) {
    const std::size_t n = holders.found.size();
    std::vector<std::size_t>& first = holders.first;
    first.assign(n + 1, 0);
    for (const Holders::Edge& e : holders.edges) ++first[static_cast<std::size_t>(e.from) + 1];
    for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
    holders.down.resize(holders.edges.size());
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (const Holders::Edge& e : holders.edges) holders.down[next[static_cast<std::size_t>(e.from)]++] = e;
}

// Copies and distances, each holder worked out once after the ones below it (a
// walk down with a stack of its own: chains may be long). A holder met again on
// the way down (a cycle, which the checks never make) counts as too many.
void TypeGrowth::countCopies(Growth& g, const Holders& holders) {
    const std::size_t n = holders.found.size();
    const std::vector<std::size_t>& first = holders.first;
    g.holders.resize(n);
    std::vector<char> state(n, 0);                           // 0 new, 1 on the way, 2 done
    std::vector<std::pair<std::size_t, std::size_t>> stack;  // holder, next declaration
    for (std::size_t root = 0; root < n; ++root) {
        if (state[root]) continue;
        stack.push_back({root, first[root]});
        state[root] = 1;
        while (!stack.empty()) {
            auto& [at, next] = stack.back();
            if (next < first[at + 1]) {
                const int to = holders.down[next++].to;
                if (to >= 0 && state[static_cast<std::size_t>(to)] == 0) {
                    state[static_cast<std::size_t>(to)] = 1;
                    stack.push_back({static_cast<std::size_t>(to), first[static_cast<std::size_t>(to)]});
                }
                continue;
            }
            Growth::Holder& h = g.holders[at];
            h.type = holders.found[at];
            for (std::size_t k = first[at]; k < first[at + 1]; ++k) {
                noteExamined();
                const Holders::Edge& e = holders.down[k];
                long long each = 1;
                int below = 0;
                if (e.to >= 0) {
                    const auto to = static_cast<std::size_t>(e.to);
                    const bool cycle = state[to] != 2;
                    each = cycle ? kOverSize : g.holders[to].copies;
                    below = cycle ? kMaxDepth + 1 : g.holders[to].distance;
                }
                h.copies = capped(h.copies + capped(e.count * each));
                h.distance = std::max(h.distance, std::min(below + 1, kMaxDepth + 1));
            }
            state[at] = 2;
            stack.pop_back();
        }
    }
}

// The holder with the least room for what the grown type adds, and the deepest.
void TypeGrowth::findTightest(Growth& g) {
    for (Growth::Holder& h : g.holders) {
        h.before = m_index->measure(*h.type);
        // Within fontis::kMaxTypeSize while before.size + copies * added stays there.
        const long long room = h.before.size > fontis::kMaxTypeSize
                                   ? -1
                                   : (fontis::kMaxTypeSize - h.before.size) / std::max<long long>(h.copies, 1);
        if (h.copies > 0 && room < g.room) {
            g.room = room;
            g.tightest = h.type;
        }
        if (h.distance > g.farthest) {
            g.farthest = h.distance;
            g.deepest = h.type;
        }
    }
}

const FeedObjectType* TypeGrowth::memberType(const FeedObjectField& f) const {
    return m_table && !isString(f) ? m_table->find(f.getType()) : nullptr;
}

bool TypeGrowth::holdsGrown(const FeedObjectField& f) {
    if (isString(f)) return false;
    if (m_grown.m_name == f.getType()) return true;
    const FeedObjectType* sub = memberType(f);
    return sub && growth().holding.count(sub) > 0;
}

// What one member adds to an object of the grown type.
long long TypeGrowth::cost(const FeedObjectField& f) {
    if (isString(f)) return capped(countOf(f));
    const FeedObjectType* sub = memberType(f);
    if (!sub) return 0;  // a member of an unknown type builds nothing
    return capped(countOf(f) * (1 + m_index->measure(*sub).size));
}

const FeedObjectType* TypeGrowth::tooLargeWith(const FeedObjectField& f) {
    const Growth& g = growth();
    const long long added = capped(g.added + cost(f));
    if (capped(g.before.size + added) > fontis::kMaxTypeSize) return &m_grown;
    return added > g.room ? g.tightest : nullptr;
}

const FeedObjectType* TypeGrowth::tooDeepWith(const FeedObjectField& f) {
    const Growth& g = growth();
    const FeedObjectType* sub = memberType(f);
    if (!sub) return nullptr;
    const int height = std::max(g.height, std::min(m_index->measure(*sub).height, kMaxDepth) + 1);
    if (height > kMaxDepth) return &m_grown;
    return g.farthest + height > kMaxDepth ? g.deepest : nullptr;
}

void TypeGrowth::add(const FeedObjectField& f) {
    Growth& g = growth();
    m_grew = true;
    if (followed()) {
        if (!g.open)
            m_unseen = true;  // let go while this declaration went on
        else if (!g.pending)
            m_index->takesMembers(g);
        m_index->tookMember(m_grown, f);
    }
    g.added = capped(g.added + cost(f));
    if (const FeedObjectType* sub = memberType(f))
        g.height = std::max(g.height, std::min(m_index->measure(*sub).height, kMaxDepth) + 1);
}

}  // namespace fontis_types
