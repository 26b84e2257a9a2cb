/*
 * Keeps handler pointers, moving them into a heap block of twice the room whenever a push finds
 * the list full.
 */
#include "fontis/HandlerList.h"

#include <algorithm>

HandlerList::~HandlerList() {
    if (inBlock()) delete[] m_block;
}

void HandlerList::push_back(DataHandler* h) {
    if (m_size == m_capacity) {
        const std::uint32_t capacity = m_capacity * 2;
        auto* block = new DataHandler*[capacity];
        std::copy(begin(), end(), block);
        // The old storage is freed only when it was a heap block; other storage is left to its
        // owner.
        if (inBlock()) delete[] m_block;
        m_block = block;
        m_capacity = capacity;
    }
    data()[m_size++] = h;
}
