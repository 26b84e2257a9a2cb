// Byte strings (ARRAY<char>) and lists of byte strings (ARRAY<ARRAY<char>>),
// laid out as the host fills them (kestra_byte_string, kestra_byte_string_list)
// and kept on the process heap (malloc/free), so either side may free them.
//
// A byte string that holds a text counts the terminating zero in its length:
// a text of n characters has length n + 1; an empty byte string is the empty
// text.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kestra/host_api.h"

template <class T>
class ARRAY;

template <>
class ARRAY<char> {
public:
    ARRAY() = default;
    ARRAY(const char* text) { assign(text); }  // NOLINT: a text converts
    ARRAY(const ARRAY& other) { copy_from(other); }
    ARRAY& operator=(const ARRAY& other) {
        if (this != &other) copy_from(other);
        return *this;
    }
    ARRAY& operator=(const char* text) {
        assign(text);
        return *this;
    }
    ~ARRAY() { std::free(data_); }

    char* at(uint64_t i) { return data_ + i; }  // no bounds test
    char& operator[](uint64_t i) { return data_[i]; }
    char* data() { return data_; }
    const char* data() const { return data_; }
    uint64_t size() const { return length_; }
    uint64_t capacity() const { return capacity_; }

    // Nothing when the capacity is at least n; else a new block of n bytes.
    void reserve(uint64_t n) {
        if (capacity_ >= n) return;
        char* block = static_cast<char*>(std::malloc(n));
        if (!block) std::abort();
        if (length_) std::memcpy(block, data_, length_);
        std::free(data_);
        data_ = block;
        capacity_ = n;
    }
    void resize(uint64_t n) {
        if (n > length_) reserve(n);
        length_ = n;
    }
    // Grows to at least twice the old length when the bytes do not fit.
    void append(const char* source, uint64_t n) {
        uint64_t new_length = length_ + n;
        if (new_length > capacity_) reserve(length_ + new_length);
        if (n) std::memcpy(data_ + length_, source, n);
        length_ = new_length;
    }
    // The text with its terminator (a null text is the empty text).
    void assign(const char* text) {
        free_storage();
        append_text(text);
    }
    // Drops the own terminator, then appends the text with its terminator.
    ARRAY& operator+=(const char* text) {
        append_text(text);
        return *this;
    }
    ARRAY& operator+=(const ARRAY& other) {
        if (&other == this) {
            ARRAY copy(other);
            return *this += copy;
        }
        if (length_) --length_;
        if (other.length_)
            append(other.data_, other.length_);
        else
            append("", 1);
        return *this;
    }
    void copy_from(const ARRAY& other) {
        if (other.length_ > capacity_) reserve(other.length_);
        length_ = other.length_;
        if (length_) std::memcpy(data_, other.data_, length_);
    }

    const char* text() const { return length_ ? data_ : ""; }
    uint64_t text_length() const { return length_ ? length_ - 1 : 0; }
    operator const char*() const { return text(); }

    void clear() { free_storage(); }

private:
    void append_text(const char* text) {
        if (length_) --length_;
        if (!text) text = "";
        append(text, std::strlen(text) + 1);
    }
    void free_storage() {
        std::free(data_);
        data_ = nullptr;
        length_ = capacity_ = 0;
    }

    char* data_ = nullptr;
    uint64_t length_ = 0;
    uint64_t capacity_ = 0;
};
static_assert(sizeof(ARRAY<char>) == sizeof(kestra_byte_string), "a byte string has the host's layout");

template <>
class ARRAY<ARRAY<char>> {
public:
    using Item = ARRAY<char>;

    ARRAY() = default;
    ARRAY(const ARRAY& other) { *this = other; }
    ARRAY& operator=(const ARRAY& other) {
        if (this == &other) return *this;
        resize(other.count_);
        for (uint64_t i = 0; i < count_; ++i) data_[i].copy_from(other.data_[i]);
        return *this;
    }
    ~ARRAY() { clear(); }

    Item* at(uint64_t i) { return data_ + i; }  // no bounds test
    Item& operator[](uint64_t i) { return data_[i]; }
    const Item& operator[](uint64_t i) const { return data_[i]; }
    uint64_t size() const { return count_; }
    uint64_t capacity() const { return capacity_; }

    // The items move into a new block of n items.
    void reserve(uint64_t n) {
        if (capacity_ >= n) return;
        Item* block = static_cast<Item*>(std::calloc(n, sizeof(Item)));
        if (!block) std::abort();
        if (count_) std::memcpy(static_cast<void*>(block), data_, count_ * sizeof(Item));
        std::free(data_);
        data_ = block;
        capacity_ = n;
    }
    // New items are empty; items beyond n are freed.
    void resize(uint64_t n) {
        if (n > count_) {
            reserve(n);
            std::memset(static_cast<void*>(data_ + count_), 0, (n - count_) * sizeof(Item));
        } else {
            for (uint64_t i = n; i < count_; ++i) data_[i].clear();
        }
        count_ = n;
    }
    void clear() {
        resize(0);
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
    }
    void append(const Item& item) {
        if (count_ >= capacity_) reserve(count_ * 2 + 1);
        std::memset(static_cast<void*>(data_ + count_), 0, sizeof(Item));
        data_[count_].copy_from(item);
        ++count_;
    }

    // "{a} {b} " (braces in items are not escaped).
    void join(Item& out) const {
        out.clear();
        for (uint64_t i = 0; i < count_; ++i) {
            out += "{";
            out += data_[i];
            out += "} ";
        }
    }
    // Items of a list text, split by the host; the output is emptied first.
    bool split(const char* text) {
        clear();
        kestra_byte_string_list host{nullptr, 0, 0};
        _api__tools_tcl_string_split(text, &host);
        resize(host.count);
        for (uint64_t i = 0; i < host.count; ++i) {
            Item& item = data_[i];
            item.resize(host.data[i].length);
            if (host.data[i].length) std::memcpy(item.data(), host.data[i].data, host.data[i].length);
        }
        free_host_list(host);
        return true;
    }

    // Frees a list the host filled: items first, then the block.
    static void free_host_list(kestra_byte_string_list& list) {
        for (uint64_t i = 0; i < list.count; ++i) std::free(list.data[i].data);
        std::free(list.data);
        list = kestra_byte_string_list{nullptr, 0, 0};
    }

private:
    Item* data_ = nullptr;
    uint64_t count_ = 0;
    uint64_t capacity_ = 0;
};
static_assert(sizeof(ARRAY<ARRAY<char>>) == sizeof(kestra_byte_string_list), "a list has the host's layout");
