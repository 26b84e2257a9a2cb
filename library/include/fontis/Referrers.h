// Who holds a pool item: each owner once, with the field it gave, keyed by the owner.
//
// Nearly every item has one owner (the node it is filed in), so one owner lives in the
// list itself and an ordered map is made only for the others (and for a null owner):
// an item in one node costs no block of its own.
#pragma once

#include <cstddef>
#include <map>
#include <memory>

class DataField;

class Referrers {
public:
    Referrers() = default;
    Referrers(const Referrers& other) { *this = other; }
    Referrers& operator=(const Referrers& other);

    // False when the owner is already in (nothing changes then).
    bool insert(void* owner, DataField* field);
    // False when the owner is not in.
    bool erase(void* owner);
    std::size_t count(void* owner) const;
    std::size_t size() const { return (m_firstOwner ? 1 : 0) + (m_rest ? m_rest->size() : 0); }
    bool empty() const { return size() == 0; }

private:
    void* m_firstOwner = nullptr;  // null: the inline place is free
    DataField* m_firstField = nullptr;
    std::unique_ptr<std::map<void*, DataField*>> m_rest;  // the other owners
};
