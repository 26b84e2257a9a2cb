// A hash index beside a structure's ordered children, so that finding a child of a
// large structure costs about the same whatever its size. Open addressing with linear
// probing; each slot points at an entry of the ordered map (map nodes never move), so
// the index holds no names of its own. Beside each slot a byte of the name's hash
// (0 for an empty slot) lets a probe pass other names without reading their entries.
// Kept only for structures with many children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "fontis/FeedStructure.h"

// Whether two names are equal. Names are short: a loop here costs less than a call to
// the library's memcmp.
inline bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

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
        const std::uint64_t h = hashOf(name);
        const std::uint8_t tag = tagOf(h);
        for (std::size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            const std::uint8_t t = m_tags[i];
            if (t == 0) return nullptr;
            if (t == tag && sameName(m_slots[i]->first, name)) return m_slots[i]->second;
        }
    }

    void insert(Entry entry) {
        if ((m_count + 1) * 3 > (m_mask + 1) * 2) rehash((m_mask + 1) * 2);
        place(entry);
        ++m_count;
    }

    void erase(std::string_view name) {
        std::size_t i = hashOf(name) & m_mask;
        for (;; i = (i + 1) & m_mask) {
            if (!m_slots[i]) return;
            if (m_slots[i]->first == name) break;
        }
        // Backward shift: later entries of the run move up so no probe chain breaks.
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & m_mask; m_slots[j]; j = (j + 1) & m_mask) {
            const std::size_t home = hashOf(m_slots[j]->first) & m_mask;
            const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                m_slots[hole] = m_slots[j];
                m_tags[hole] = m_tags[j];
                hole = j;
            }
        }
        m_slots[hole] = nullptr;
        m_tags[hole] = 0;
        --m_count;
    }

private:
    // A hash of the name eight bytes at a time, with a final mix so that the low bits
    // (the slot) and the top byte (the tag) both depend on every byte.
    static std::uint64_t hashOf(std::string_view name) {
        constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
        const char* p = name.data();
        std::size_t n = name.size();
        std::uint64_t h = n * kMul;
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h = (h ^ word) * kMul;
            h ^= h >> 29;
        }
        std::uint64_t tail = 0;
        for (std::size_t k = 0; k < n; ++k)
            tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
        h = (h ^ tail) * kMul;
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        return h ^ (h >> 29);
    }
    static std::uint8_t tagOf(std::uint64_t h) { return static_cast<std::uint8_t>((h >> 56) | 0x80); }

    void place(Entry entry) {
        const std::uint64_t h = hashOf(entry->first);
        std::size_t i = h & m_mask;
        while (m_slots[i]) i = (i + 1) & m_mask;
        m_slots[i] = entry;
        m_tags[i] = tagOf(h);
    }

    void grow(std::size_t children) {
        std::size_t capacity = 64;
        while (capacity * 2 < children * 3) capacity *= 2;
        allocate(capacity);
    }

    void allocate(std::size_t capacity) {
        m_slots = std::make_unique<Entry[]>(capacity);
        m_tags = std::make_unique<std::uint8_t[]>(capacity);
        m_mask = capacity - 1;
    }

    void rehash(std::size_t capacity) {
        std::unique_ptr<Entry[]> old = std::move(m_slots);
        const std::size_t oldCapacity = m_mask + 1;
        allocate(capacity);
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (old[i]) place(old[i]);
    }

    std::unique_ptr<Entry[]> m_slots;
    std::unique_ptr<std::uint8_t[]> m_tags;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};
