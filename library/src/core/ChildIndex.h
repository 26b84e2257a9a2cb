// A hash index beside a structure's ordered children, so that finding a child of a
// large structure costs about the same whatever its size. Open addressing with linear
// probing; each slot points at an entry of the ordered map (map nodes never move), so
// the index holds no names of its own. Kept only for structures with many children.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "fontis/FeedStructure.h"

class ChildIndex {
public:
    using Entry = const FeedStructure::ChildMap::value_type*;

    // Structures with fewer children search the ordered map alone.
    static constexpr std::size_t kFromChildren = 32;

    explicit ChildIndex(const FeedStructure::ChildMap& children) {
        grow(children.size());
        for (const auto& entry : children) insert(&entry);
    }

    DataField* find(std::string_view name) const {
        for (std::size_t i = slotOf(name);; i = (i + 1) & m_mask) {
            const Entry e = m_slots[i];
            if (!e) return nullptr;
            if (e->first == name) return e->second;
        }
    }

    void insert(Entry entry) {
        if ((m_count + 1) * 3 > (m_mask + 1) * 2) rehash((m_mask + 1) * 2);
        place(entry);
        ++m_count;
    }

    void erase(std::string_view name) {
        std::size_t i = slotOf(name);
        for (;; i = (i + 1) & m_mask) {
            if (!m_slots[i]) return;
            if (m_slots[i]->first == name) break;
        }
        // Backward shift: later entries of the run move up so no probe chain breaks.
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & m_mask; m_slots[j]; j = (j + 1) & m_mask) {
            const std::size_t home = slotOf(m_slots[j]->first);
            const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                m_slots[hole] = m_slots[j];
                hole = j;
            }
        }
        m_slots[hole] = nullptr;
        --m_count;
    }

private:
    std::size_t slotOf(std::string_view name) const { return std::hash<std::string_view>{}(name)&m_mask; }

    void place(Entry entry) {
        std::size_t i = slotOf(entry->first);
        while (m_slots[i]) i = (i + 1) & m_mask;
        m_slots[i] = entry;
    }

    void grow(std::size_t children) {
        std::size_t capacity = 64;
        while (capacity * 2 < children * 3) capacity *= 2;
        m_slots = std::make_unique<Entry[]>(capacity);
        m_mask = capacity - 1;
    }

    void rehash(std::size_t capacity) {
        std::unique_ptr<Entry[]> old = std::move(m_slots);
        const std::size_t oldCapacity = m_mask + 1;
        m_slots = std::make_unique<Entry[]>(capacity);
        m_mask = capacity - 1;
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (old[i]) place(old[i]);
    }

    std::unique_ptr<Entry[]> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};
