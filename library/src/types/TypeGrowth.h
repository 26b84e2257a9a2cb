// What a new member of a type adds to the objects of every type that holds it,
// kept up to date member by member, so that reading a type of n members costs
// work in proportion to n.
#pragma once

#include <map>
#include <vector>

class FeedObjectField;
class FeedObjectType;
class FeedObjectTypesTable;

namespace fontis_types {

// Counts one member declaration looked at by a check (FeedObjectType::declarationsExamined).
void noteExamined();

class TypeGrowth {
public:
    // The present sizes of `grown` and, when it belongs to `table`, of every type of
    // the table that holds it.
    TypeGrowth(const FeedObjectType& grown, const FeedObjectTypesTable* table);

    // Null when every type holding the grown one stays within fontis::kMaxTypeSize
    // with the member f added; else the first type that would not.
    const FeedObjectType* tooLargeWith(const FeedObjectField& f);
    // Counts f in: it was accepted.
    void add(const FeedObjectField& f);

private:
    struct Holder {
        const FeedObjectType* type;
        long long size;    // values and objects one object of it holds
        long long copies;  // objects of the grown type one object of it holds
    };
    // What one member costs an object holding it (sub-types do not change while
    // the grown type does: none of them may hold it).
    long long cost(const FeedObjectField& f);
    long long copiesIn(const FeedObjectType* holder, int depth);

    const FeedObjectType& m_grown;
    const FeedObjectTypesTable* m_table;
    std::vector<Holder> m_holders;
    std::map<const FeedObjectType*, long long> m_sizes;
    std::map<const FeedObjectType*, long long> m_copies;
};

}  // namespace fontis_types
