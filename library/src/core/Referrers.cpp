/*
 * Maps owners to fields. The first non-null owner is held inline and the others in a map made on
 * demand. insert uses the inline slot when it is empty and the owner is not already in the map.
 * erase of the inline owner refills the slot from the map.
 */
#include "fontis/Referrers.h"

Referrers& Referrers::operator=(const Referrers& other) {
    if (this == &other) return *this;
    m_firstOwner = other.m_firstOwner;
    m_firstField = other.m_firstField;
    // An empty map is not copied, so the copy holds none.
    if (other.m_rest && !other.m_rest->empty())
        m_rest = std::make_unique<std::map<void*, DataField*>>(*other.m_rest);
    else
        m_rest.reset();
    return *this;
}

bool Referrers::insert(void* owner, DataField* field) {
    if (owner && owner == m_firstOwner) return false;
    // A null owner never goes inline; it and any owner arriving while the slot is taken go to the
    // map.
    if (owner && !m_firstOwner && (!m_rest || !m_rest->count(owner))) {
        m_firstOwner = owner;
        m_firstField = field;
        return true;
    }
    if (!m_rest) m_rest = std::make_unique<std::map<void*, DataField*>>();
    return m_rest->emplace(owner, field).second;
}

bool Referrers::erase(void* owner) {
    if (owner && owner == m_firstOwner) {
        m_firstOwner = nullptr;
        m_firstField = nullptr;
        // Another non-null owner moves inline, so the map empties as owners leave.
        if (m_rest) {
            // upper_bound(nullptr) skips a null owner, which only the map can hold.
            auto it = m_rest->upper_bound(nullptr);
            if (it != m_rest->end()) {
                m_firstOwner = it->first;
                m_firstField = it->second;
                m_rest->erase(it);
            }
        }
        return true;
    }
    return m_rest && m_rest->erase(owner) > 0;
}

std::size_t Referrers::count(void* owner) const {
    if (owner && owner == m_firstOwner) return 1;
    return m_rest ? m_rest->count(owner) : 0;
}
