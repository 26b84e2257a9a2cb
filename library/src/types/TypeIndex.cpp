#include "types/TypeIndex.h"

#include <algorithm>
#include <cstring>

#include "fontis/FeedObjectType.h"

namespace fontis_types {

namespace {

long long g_examined = 0;
long long g_updated = 0;
long long g_unfollowed = 0;

// Chains of types deeper than this are not followed: far past any type that may be
// built, they count as too large.
constexpr int kDeepestFollowed = 4 * fontis::kMaxNestingDepth;

// The measure of t from its members, each member's type measured by `of` (null for
// a type the table does not hold: such a member builds nothing).
template <typename Of>
Measure measureMembers(const FeedObjectType& t, const FeedObjectTypesTable* table, Of of) {
    Measure m;
    for (const FeedObjectField* f : t.fields()) {
        noteExamined();
        if (isString(*f)) {
            m.size = capped(m.size + countOf(*f));
            continue;
        }
        const FeedObjectType* sub = table ? table->find(f->getType()) : nullptr;
        if (!sub) continue;
        const Measure each = of(*sub);
        m.size = capped(m.size + capped(countOf(*f) * (1 + each.size)));
        m.height = std::max(m.height, std::min(each.height, kDeepestFollowed) + 1);
    }
    return m;
}

constexpr Measure kTooDeep{kOverSize, kDeepestFollowed + 1};

}  // namespace

void noteExamined() { ++g_examined; }

void noteUpdated() { ++g_updated; }

long long workDone() { return g_examined + g_updated; }

void noteUnfollowedChange() { ++g_unfollowed; }

void TypeIndex::ensureBuilt() {
    if (!m_built || m_changesSeen != g_unfollowed) build();
}

long long countOf(const FeedObjectField& f) { return std::max(f.getSize(), 1); }

bool isString(const FeedObjectField& f) { return std::strcmp(f.getType(), "string") == 0; }

Measure measureValues(const FeedObjectType& t) {
    return measureMembers(t, nullptr, [](const FeedObjectType&) { return Measure{}; });
}

void TypeIndex::joined(const FeedObjectType& t) {
    if (!m_built || m_changesSeen != g_unfollowed) {
        m_built = false;
        return;
    }
    // Declarations made while the type's name named nothing now hold it: what
    // they measure changes, so everything is measured anew.
    if (m_holders.count(t.getName())) {
        m_built = false;
        return;
    }
    for (const FeedObjectField* f : t.fields()) tookMember(t, *f);
    m_measures[&t] = measureMembers(t, &m_table, [&](const FeedObjectType& sub) { return measure(sub); });
}

void TypeIndex::tookMember(const FeedObjectType& t, const FeedObjectField& f) {
    if (!m_built || isString(f)) return;
    // t now holds that type, and so holds what the type's open growths change.
    if (const FeedObjectType* held = m_table.find(f.getType())) closeAt(*held, false);
    m_holders[f.getType()].push_back({&t, countOf(f)});
}

Measure TypeIndex::measure(const FeedObjectType& t) {
    ensureBuilt();
    closeAt(t, true);
    if (auto it = m_measures.find(&t); it != m_measures.end()) return it->second;
    return measureMembers(t, &m_table, [&](const FeedObjectType& sub) { return measure(sub); });
}

const std::vector<TypeIndex::Holding>& TypeIndex::holdersOf(const std::string& typeName) {
    static const std::vector<Holding> kNone;
    ensureBuilt();
    const auto it = m_holders.find(typeName);
    return it == m_holders.end() ? kNone : it->second;
}

std::shared_ptr<Growth> TypeIndex::growthOf(const FeedObjectType& t, const std::function<void(Growth&)>& begin) {
    ensureBuilt();
    if (const auto it = m_own.find(&t); it != m_own.end()) return it->second;
    auto g = std::make_shared<Growth>();
    begin(*g);
    g->open = true;
    m_own[&t] = g;
    m_openAt[&t].emplace(g.get(), g);
    for (const FeedObjectType* holder : g->holding) {
        noteUpdated();
        m_openAt[holder].emplace(g.get(), g);
    }
    return g;
}

void TypeIndex::takesMembers(Growth& g) {
    const auto others = [&](const FeedObjectType* t) {
        closeAll(t, &g);  // none has members pending: they would have been closed
        m_pendingAt[t] = &g;
    };
    others(g.type);
    for (const FeedObjectType* holder : g.holding) {
        noteUpdated();
        others(holder);
    }
    g.pending = true;
}

void TypeIndex::closeAt(const FeedObjectType& t, bool pendingOnly) {
    if (!pendingOnly) {
        closeAll(&t, nullptr);
        return;
    }
    const auto it = m_pendingAt.find(&t);
    if (it == m_pendingAt.end()) return;
    noteUpdated();
    close(*it->second);
}

// Each growth visited is let go (but `kept`): the work is paid for by the work
// that opened it.
void TypeIndex::closeAll(const FeedObjectType* t, const Growth* kept) {
    const auto it = m_openAt.find(t);
    if (it == m_openAt.end()) return;
    std::vector<std::shared_ptr<Growth>> open;
    open.reserve(it->second.size());
    for (const auto& [key, g] : it->second) open.push_back(g);
    for (const std::shared_ptr<Growth>& g : open) {
        noteUpdated();
        if (g.get() != kept) close(*g);
    }
}

void TypeIndex::close(Growth& g) {
    if (g.pending) {
        m_measures[g.type] = {capped(g.before.size + g.added), g.height};
        for (const Growth::Holder& h : g.holders) {
            noteUpdated();
            m_measures[h.type] = {capped(h.before.size + capped(h.copies * g.added)),
                                  std::max(h.before.height, std::min(h.distance + g.height, kDeepestFollowed + 1))};
        }
    }
    letGo(g);
}

void TypeIndex::letGo(Growth& g) {
    if (!g.open) return;
    const bool pending = g.pending;
    g.open = false;
    g.pending = false;
    const auto forget = [&](const FeedObjectType* t) {
        if (pending)
            if (const auto p = m_pendingAt.find(t); p != m_pendingAt.end() && p->second == &g) m_pendingAt.erase(p);
        const auto it = m_openAt.find(t);
        if (it == m_openAt.end()) return;
        it->second.erase(&g);
        if (it->second.empty()) m_openAt.erase(it);
    };
    for (const FeedObjectType* holder : g.holding) {
        noteUpdated();
        forget(holder);
    }
    forget(g.type);
    // Last: the index may hold the only reference to g.
    if (const auto own = m_own.find(g.type); own != m_own.end() && own->second.get() == &g) m_own.erase(own);
}

void TypeIndex::build() {
    // What open growths took is in the declarations, which are measured afresh.
    for (auto& [type, g] : m_own) g->open = g->pending = false;
    m_own.clear();
    m_openAt.clear();
    m_pendingAt.clear();
    m_measures.clear();
    m_holders.clear();
    m_built = true;
    m_changesSeen = g_unfollowed;
    for (const FeedObjectType* t : m_table.types())
        for (const FeedObjectField* f : t->fields()) {
            noteUpdated();
            tookMember(*t, *f);
        }
    std::unordered_map<const FeedObjectType*, int> state;
    for (const FeedObjectType* t : m_table.types()) m_measures[t] = measureBuilt(*t, 0, state);
}

// Memoised: each type is measured once. A type met again while it is being measured
// (a cycle, which the checks refuse to make) counts as too large.
Measure TypeIndex::measureBuilt(const FeedObjectType& t, int depth,
                                std::unordered_map<const FeedObjectType*, int>& state) {
    enum { kMeasuring = 1, kMeasured = 2 };
    int& s = state[&t];
    if (s == kMeasured) return m_measures[&t];
    if (s == kMeasuring || depth > kDeepestFollowed) return kTooDeep;
    s = kMeasuring;
    const Measure m =
        measureMembers(t, &m_table, [&](const FeedObjectType& sub) { return measureBuilt(sub, depth + 1, state); });
    m_measures[&t] = m;
    state[&t] = kMeasured;
    return m;
}

}  // namespace fontis_types

long long FeedObjectType::declarationsExamined() { return fontis_types::g_examined; }

long long FeedObjectType::typeChecksWork() { return fontis_types::workDone(); }
