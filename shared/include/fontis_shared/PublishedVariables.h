#pragma once
// The pool variables a plug-in publishes under a prefix: made directly below
// the pool root (global) or next to the plug-in's own field, below the
// structure that holds it (local). The set holds a reference on each
// variable, so a variable dropped from the pool stays a valid field until the
// set lets it go; variables stay in the pool when the set is remade or goes.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DataField;
class DataNode;

namespace fontis {

class PublishedVariables {
public:
    PublishedVariables() = default;
    ~PublishedVariables();
    PublishedVariables(const PublishedVariables&) = delete;
    PublishedVariables& operator=(const PublishedVariables&) = delete;

    // Makes prefix + suffix for every suffix (each name cut to 99 characters),
    // each found or created as a value. Global: below `root`. Local: below the
    // structure that holds `bound`, which must have a non-empty full path; the
    // bound field's name and its parent's path are remembered (also when that
    // path is empty). A name the pool cannot hold leaves its variable missing.
    // False when no place was found (the set is then empty).
    bool makeGlobal(DataNode* root, std::string_view prefix, std::span<const char* const> suffixes);
    bool makeLocal(DataField* bound, std::string_view prefix, std::span<const char* const> suffixes);

    // Local set only: true when `bound` is missing or its name or its parent's
    // full path differs from the remembered ones.
    bool moved(DataField* bound) const;

    // Drops every reference (and the remembered name and path).
    void release();

    bool made() const { return m_made; }
    bool local() const { return m_local; }
    std::size_t size() const { return m_fields.size(); }
    DataField* field(std::size_t i) const { return i < m_fields.size() ? m_fields[i] : nullptr; }
    // Writes the text into variable i when it exists.
    void write(std::size_t i, const char* text) const;

    // The full path of the structure that holds `field` ("" for none or the pool root).
    static std::string parentPath(DataField* field);

private:
    void makeBelow(DataNode* node, std::string_view prefix, std::span<const char* const> suffixes);

    std::vector<DataField*> m_fields;
    bool m_made = false;
    bool m_local = false;
    std::string m_boundName;
    std::string m_boundParentPath;
};

}  // namespace fontis
