// A field's observers in registration order.
//
// Nearly every field has one handler (its plug-in's, or the keep-alive handler of a
// field a path created), so the first lives in the list itself and a block is made
// only for a second one.
#pragma once

#include <cstdint>

class DataHandler;

class HandlerList {
public:
    HandlerList() = default;
    ~HandlerList();
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    DataHandler** begin() { return data(); }
    DataHandler** end() { return data() + m_size; }
    DataHandler* const* begin() const { return data(); }
    DataHandler* const* end() const { return data() + m_size; }
    std::uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    DataHandler* front() const { return data()[0]; }
    DataHandler* operator[](std::uint32_t i) const { return data()[i]; }

    void push_back(DataHandler* h);
    // Drops [from, end()): the tail std::remove leaves.
    void eraseTail(DataHandler** from) { m_size = static_cast<std::uint32_t>(from - data()); }

private:
    bool inBlock() const { return m_capacity > 1; }
    DataHandler** data() { return inBlock() ? m_block : &m_one; }
    DataHandler* const* data() const { return inBlock() ? m_block : &m_one; }

    union {
        DataHandler* m_one = nullptr;  // while the capacity is 1
        DataHandler** m_block;         // afterwards
    };
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 1;
};
