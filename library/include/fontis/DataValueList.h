// Element storage of a value: a list of texts whose elements never move while the
// list grows, so a std::string* from getData(i) (and the text from getData(char**, i))
// stays valid until that element is next written.
//
// The first element lives in the list itself and the others in blocks made only when
// a second element is needed: a one-element value takes no block of its own, and a
// few elements take a few texts' room, not a block sized for many.
#pragma once

#include <bit>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class DataValueList {
    template <class List, class Text>
    class Cursor {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = Text*;
        using reference = Text&;

        Cursor() = default;
        Cursor(List* list, std::size_t at) : m_list(list), m_at(at) {}
        reference operator*() const { return (*m_list)[m_at]; }
        pointer operator->() const { return &(*m_list)[m_at]; }
        reference operator[](difference_type n) const { return (*m_list)[m_at + n]; }
        Cursor& operator++() {
            ++m_at;
            return *this;
        }
        Cursor operator++(int) {
            Cursor old = *this;
            ++m_at;
            return old;
        }
        Cursor& operator--() {
            --m_at;
            return *this;
        }
        Cursor operator--(int) {
            Cursor old = *this;
            --m_at;
            return old;
        }
        Cursor& operator+=(difference_type n) {
            m_at += n;
            return *this;
        }
        Cursor& operator-=(difference_type n) {
            m_at -= n;
            return *this;
        }
        friend Cursor operator+(Cursor c, difference_type n) { return c += n; }
        friend Cursor operator+(difference_type n, Cursor c) { return c += n; }
        friend Cursor operator-(Cursor c, difference_type n) { return c -= n; }
        friend difference_type operator-(const Cursor& a, const Cursor& b) {
            return static_cast<difference_type>(a.m_at) - static_cast<difference_type>(b.m_at);
        }
        friend bool operator==(const Cursor& a, const Cursor& b) { return a.m_at == b.m_at; }
        friend auto operator<=>(const Cursor& a, const Cursor& b) { return a.m_at <=> b.m_at; }

    private:
        List* m_list = nullptr;
        std::size_t m_at = 0;
    };

public:
    using value_type = std::string;
    using size_type = std::size_t;
    using iterator = Cursor<DataValueList, std::string>;
    using const_iterator = Cursor<const DataValueList, const std::string>;

    DataValueList() = default;
    DataValueList(size_type n, const std::string& text) { resize(n, text); }
    DataValueList(const DataValueList& other) { *this = other; }
    DataValueList& operator=(const DataValueList& other) {
        if (this == &other) return *this;
        m_first = other.m_first;
        m_rest.reset();
        for (size_type i = 1; i < other.m_size; ++i) place(i) = other[i];
        m_size = other.m_size;
        return *this;
    }

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string& operator[](size_type i) { return i == 0 ? m_first : restAt(i); }
    const std::string& operator[](size_type i) const { return i == 0 ? m_first : restAt(i); }

    std::string& front() { return m_first; }
    const std::string& front() const { return m_first; }
    std::string& back() { return m_size > 1 ? restAt(m_size - 1) : m_first; }
    const std::string& back() const { return m_size > 1 ? restAt(m_size - 1) : m_first; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    void push_back(std::string text) {
        if (m_size == 0)
            m_first = std::move(text);
        else
            place(m_size) = std::move(text);
        ++m_size;
    }
    // Grows with copies of text or cuts from the end; elements kept never move.
    void resize(size_type n, const std::string& text = std::string()) {
        if (n == 0) {
            m_first.clear();
            m_rest.reset();
        } else if (n < m_size) {
            cut(n);
        } else {
            if (m_size == 0) m_first = text;
            for (size_type i = m_size > 0 ? m_size : 1; i < n; ++i) place(i) = text;
        }
        m_size = n;
    }

private:
    // Element i (from 1) lies in block k = floor(log2 i), which holds the 2^k elements
    // 2^k to 2^(k+1) - 1: blocks never move, and n elements take fewer than 2n texts.
    static size_type blockOf(size_type i) { return static_cast<size_type>(std::bit_width(i)) - 1; }
    std::string& restAt(size_type i) const {
        const size_type k = blockOf(i);
        return m_rest->blocks[k][i - (size_type{1} << k)];
    }
    // Element i's place, its block made when missing.
    std::string& place(size_type i) {
        if (!m_rest) m_rest = std::make_unique<Rest>();
        std::vector<std::unique_ptr<std::string[]>>& blocks = m_rest->blocks;
        while (blocks.size() <= blockOf(i))
            blocks.push_back(std::make_unique<std::string[]>(size_type{1} << blocks.size()));
        return restAt(i);
    }
    // Keeps the first n (at least 1): blocks past them go, the rest of the last is emptied.
    void cut(size_type n) {
        if (!m_rest) return;
        std::vector<std::unique_ptr<std::string[]>>& blocks = m_rest->blocks;
        while (!blocks.empty() && (size_type{1} << (blocks.size() - 1)) >= n) blocks.pop_back();
        for (size_type i = n; i < m_size && blockOf(i) < blocks.size(); ++i) std::string().swap(restAt(i));
    }

    struct Rest {
        std::vector<std::unique_ptr<std::string[]>> blocks;
    };
    std::string m_first;
    std::unique_ptr<Rest> m_rest;
    size_type m_size = 0;
};
