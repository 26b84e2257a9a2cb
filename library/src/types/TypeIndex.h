// What the types of one table hold, kept up to date as the table and its types
// grow: the measure of every type and, for every type name, the types that declare
// members of it. A member declared costs constant work; a type declared again walks
// the types holding it, unless its open growth from an earlier declaration still
// holds (what it changes was neither read nor reshaped since). What one definition
// text costs in all is capped by fontis::definitionTextSteps.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fontis/Limits.h"

class FeedObjectField;
class FeedObjectType;
class FeedObjectTypesTable;

namespace fontis_types {

// Counts one member declaration (or one holding of a type) looked at by a check
// (FeedObjectType::declarationsExamined).
void noteExamined();
// Counts one holder of a grown type brought up to date (its kept measure, the
// growths open at it), or one member indexed when the index is built anew.
void noteUpdated();
// Everything counted by the two above (FeedObjectType::typeChecksWork).
long long workDone();
// A type of a table changed where that table's index does not see it (its members
// were forgotten, it was renamed, it grew through another table): every index is
// built anew before its next use.
void noteUnfollowedChange();

inline constexpr long long kOverSize = static_cast<long long>(fontis::kMaxTypeSize) + 1;
inline long long capped(long long n) { return n < kOverSize ? n : kOverSize; }

// What one object of a type holds: its values and objects counted as for
// fontis::kMaxTypeSize (saturated just above it), and how many levels of objects
// nest inside it (0 when it holds values only).
struct Measure {
    long long size = 0;
    int height = 0;
    bool tooLarge() const { return size > fontis::kMaxTypeSize || height > fontis::kMaxNestingDepth; }
};

// A member's count: a declared size below 1 makes one element.
long long countOf(const FeedObjectField& f);
bool isString(const FeedObjectField& f);

// The measure of t without a table: its values only (members of other types build nothing).
Measure measureValues(const FeedObjectType& t);

// One type's growth: the types holding it, as they were when the growth began, and
// what the members it took since add to one object of it. A growth of a type of
// the table stays open across the type's declarations until what it changes is
// read or reshaped.
struct Growth {
    struct Holder {
        const FeedObjectType* type;
        Measure before;        // its measure when the growth began
        long long copies = 0;  // objects of the grown type one object of it holds
        int distance = 0;      // levels of objects from it down to the grown type
    };
    const FeedObjectType* type = nullptr;
    Measure before;       // the grown type's measure when the growth began
    long long added = 0;  // what the members taken since add to one object of it
    int height = 0;       // its nesting with them
    // Every type holding the grown one (found by name, for the check that a type
    // never holds itself).
    std::unordered_set<const FeedObjectType*> holding;
    // The types that grow with it (those holding the table's type of its name); each
    // stays within fontis::kMaxTypeSize while before.size + copies * added does, so
    // its members may add at most `room`.
    std::vector<Holder> holders;
    long long room = kOverSize;
    const FeedObjectType* tightest = nullptr;  // the holder that leaves `room`
    int farthest = 0;                          // the largest distance of a holder
    const FeedObjectType* deepest = nullptr;   // a holder that far
    bool open = false;                         // kept by the index
    bool pending = false;                      // took members the index's measures do not show yet
};

class TypeIndex {
public:
    explicit TypeIndex(const FeedObjectTypesTable& table) : m_table(table) {}

    // A type of one declaration of `count` members of the type named `typeName`.
    struct Holding {
        const FeedObjectType* holder;
        long long count;
    };

    // t has become one of the table's types.
    void joined(const FeedObjectType& t);
    // A type of the table took the member f.
    void tookMember(const FeedObjectType& t, const FeedObjectField& f);
    // A type of the table: its kept measure; any other type: measured from its members.
    Measure measure(const FeedObjectType& t);
    // Every declaration of a member of the named type in the table's types.
    const std::vector<Holding>& holdersOf(const std::string& typeName);

    // The open growth of t, a type of the table; a new one, made by `begin`, when
    // there is none.
    std::shared_ptr<Growth> growthOf(const FeedObjectType& t, const std::function<void(Growth&)>& begin);
    // g takes the first member the measures do not show: the other open growths of
    // the types it changes would see those measures wrongly, and are let go.
    void takesMembers(Growth& g);

private:
    void build();
    Measure measureBuilt(const FeedObjectType& t, int depth, std::unordered_map<const FeedObjectType*, int>& state);
    void ensureBuilt();
    // The open growths that change t: all of them, or the one with members pending.
    void closeAt(const FeedObjectType& t, bool pendingOnly);
    void closeAll(const FeedObjectType* t, const Growth* kept);
    // Writes g's pending members into the measures and lets it go.
    void close(Growth& g);
    void letGo(Growth& g);

    const FeedObjectTypesTable& m_table;
    bool m_built = false;
    long long m_changesSeen = 0;  // the unfollowed changes when it was built
    std::unordered_map<const FeedObjectType*, Measure> m_measures;
    std::unordered_map<std::string, std::vector<Holding>> m_holders;
    // Each type's own open growth.
    std::unordered_map<const FeedObjectType*, std::shared_ptr<Growth>> m_own;
    // For each type, the open growths that change its measure (its own, and those of
    // the types it holds), and the one of them with members pending, if any: taking
    // members lets the others go.
    std::unordered_map<const FeedObjectType*, std::unordered_map<const Growth*, std::shared_ptr<Growth>>> m_openAt;
    std::unordered_map<const FeedObjectType*, Growth*> m_pendingAt;
};

}  // namespace fontis_types
