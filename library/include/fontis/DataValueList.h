// Element storage of a value: a list of texts whose elements never move while the
// list grows, so a std::string* from getData(i) (and the text from getData(char**, i))
// stays valid until that element is next written.
//
// The first element lives in the list itself and the others in a deque made only when
// a second element is needed: a one-element value takes no block of its own.
#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <string>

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
        m_size = other.m_size;
        if (other.m_rest && !other.m_rest->empty())
            m_rest = std::make_unique<std::deque<std::string>>(*other.m_rest);
        else if (m_rest)
            m_rest->clear();
        return *this;
    }

    size_type size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string& operator[](size_type i) { return i == 0 ? m_first : (*m_rest)[i - 1]; }
    const std::string& operator[](size_type i) const { return i == 0 ? m_first : (*m_rest)[i - 1]; }

    std::string& front() { return m_first; }
    const std::string& front() const { return m_first; }
    std::string& back() { return m_size > 1 ? m_rest->back() : m_first; }
    const std::string& back() const { return m_size > 1 ? m_rest->back() : m_first; }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }

    void push_back(std::string text) {
        if (m_size == 0) {
            m_first = std::move(text);
        } else {
            rest().push_back(std::move(text));
        }
        ++m_size;
    }
    // Grows with copies of text or cuts from the end; elements kept never move.
    void resize(size_type n, const std::string& text = std::string()) {
        if (n == 0) {
            m_first.clear();
            if (m_rest) m_rest->clear();
        } else {
            if (m_size == 0) m_first = text;
            if (n > 1 || m_rest) rest().resize(n - 1, text);
        }
        m_size = n;
    }

private:
    std::deque<std::string>& rest() {
        if (!m_rest) m_rest = std::make_unique<std::deque<std::string>>();
        return *m_rest;
    }

    std::string m_first;
    std::unique_ptr<std::deque<std::string>> m_rest;
    size_type m_size = 0;
};
