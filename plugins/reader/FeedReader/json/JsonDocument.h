#pragma once
// A parsed JSON document as the reader walks it: values in one array, each
// container's children linked in document order. Texts are not copied: a
// string or name points into the parser's buffer of unescaped strings and an
// exact number into the document's text, both owned by the document.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace feedreader {

enum class JsonKind : std::uint8_t {
    Null,
    Boolean,
    Signed,    // an integer that fits 64 bits
    Unsigned,  // an integer from 2^63 to 2^64-1
    Digits,    // a number no machine number holds, kept as its own text
    Double,    // any other number
    String,
    Array,
    Object,
};

// 32 bytes: a large document has millions of them, and writing and reading
// them back costs more than anything else the reader does with them.
struct JsonValue {
    JsonKind kind = JsonKind::Null;
    bool truth = false;      // a boolean's value
    std::uint32_t size = 0;  // members or elements; the length of a text
    std::uint32_t next = 0;  // the next sibling (0: none)
    std::uint32_t nameSize = 0;
    const char* name = nullptr;  // a member's name; null for elements and the root
    union {
        const char* text = nullptr;  // String and Digits
        double number;               // Double
        std::int64_t integer;        // Signed
        std::uint64_t whole;         // Unsigned
        std::uint32_t first;         // Array and Object: the first child (0: none; the root is no child)
    };

    std::string_view nameView() const { return name ? std::string_view(name, nameSize) : std::string_view(); }
    std::string_view textView() const { return {text, size}; }
    bool isContainer() const { return kind == JsonKind::Array || kind == JsonKind::Object; }
    bool isPlain() const { return !isContainer(); }
};

class JsonDocument;

bool isNumber(JsonKind kind);

// The children of a value in document order (none for plain values).
class JsonChildren {
public:
    class iterator {
    public:
        iterator(const JsonValue* values, std::uint32_t at) : m_values(values), m_at(at) {}
        const JsonValue& operator*() const { return m_values[m_at]; }
        iterator& operator++() {
            m_at = m_values[m_at].next;
            return *this;
        }
        bool operator!=(const iterator& o) const { return m_at != o.m_at; }

    private:
        const JsonValue* m_values;
        std::uint32_t m_at;
    };
    JsonChildren(const JsonValue* values, std::uint32_t first) : m_values(values), m_first(first) {}
    iterator begin() const { return {m_values, m_first}; }
    iterator end() const { return {m_values, 0}; }

private:
    const JsonValue* m_values;
    std::uint32_t m_first;
};

class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    bool empty() const { return m_values.empty(); }
    // The root; only when not empty.
    const JsonValue& root() const { return m_values.front(); }
    JsonChildren children(const JsonValue& v) const { return {m_values.data(), v.isContainer() ? v.first : 0}; }
    // An object's member of that name; null when there is none or v is no object.
    const JsonValue* member(const JsonValue& v, std::string_view name) const;
    // The element at `index` of an array; null past its end.
    const JsonValue* element(const JsonValue& v, std::size_t index) const;

    // The length of the text it was parsed from.
    std::size_t textSize() const { return m_textSize; }
    // Forgets the values (the buffers are kept for the next parse).
    void clear() {
        m_values.clear();
        m_textSize = 0;
    }

private:
    friend class JsonDocumentBuilder;
    struct Buffers;
    std::vector<JsonValue> m_values;
    std::size_t m_textSize = 0;
    std::unique_ptr<Buffers> m_buffers;
};

// Appends an integer in decimal.
void appendInteger(std::int64_t value, std::string& out);
void appendInteger(std::uint64_t value, std::string& out);

// Appends a value as compact JSON (no blanks; members in document order).
void appendCompactJson(const JsonDocument& doc, const JsonValue& value, std::string& out);

}  // namespace feedreader
