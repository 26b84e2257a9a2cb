// One declaration of a type taking new members: whether each would make the type
// hold itself, or make it or a type holding it too large or too deeply nested. The
// types holding it are found from the table's index when the first member is
// checked (or taken from the type's open growth), and each member is then checked
// in constant time.
#pragma once

#include <memory>

#include "types/TypeIndex.h"

class FeedObjectField;
class FeedObjectType;
class FeedObjectTypesTable;

namespace fontis_types {

class TypeGrowth {
public:
    // `table` gives the member types (none when null).
    TypeGrowth(const FeedObjectType& grown, const FeedObjectTypesTable* table);
    ~TypeGrowth();
    TypeGrowth(const TypeGrowth&) = delete;
    TypeGrowth& operator=(const TypeGrowth&) = delete;

    // Whether a member f would hold the grown type: its type is the grown one or
    // holds it at any depth.
    bool holdsGrown(const FeedObjectField& f);
    // Null when the grown type and every type holding it stay within
    // fontis::kMaxTypeSize with f added; else a type that would not.
    const FeedObjectType* tooLargeWith(const FeedObjectField& f);
    // Null when objects of the grown type and of every type holding it nest at most
    // fontis::kMaxNestingDepth levels deep with f added; else a type that would not.
    const FeedObjectType* tooDeepWith(const FeedObjectField& f);
    // Counts f in: it was accepted.
    void add(const FeedObjectField& f);

private:
    // Whether the grown type is one of the table's that its index follows.
    bool followed() const;
    Growth& growth();
    void begin(Growth& g);
    // The types holding the grown one and what they would hold of it, in steps.
    struct Holders;
    void findHolders(Growth& g);
    void gatherHolders(Growth& g, Holders& holders);
    static void orderByHolder(Holders& holders);
    void countCopies(Growth& g, const Holders& holders);
    void findTightest(Growth& g);
    const FeedObjectType* memberType(const FeedObjectField& f) const;
    long long cost(const FeedObjectField& f);

    const FeedObjectType& m_grown;
    const FeedObjectTypesTable* m_table;
    TypeIndex* m_index = nullptr;  // the table's
    std::shared_ptr<Growth> m_growth;
    bool m_grew = false;
    bool m_unseen = false;  // took members the index will not see through the growth
};

}  // namespace fontis_types
