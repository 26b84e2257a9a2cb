#pragma once
// The entries of a structure plug-in's "Type" list: the names of the object
// types read from the definition files, or one placeholder when there are
// none, followed by the extra names "Extra_Type_<n>". The names are copies,
// so a re-read of the definitions never leaves the list pointing at freed
// text.

#include <string>
#include <vector>

namespace fontis {

class ObjectTypeList {
public:
    // `placeholder`: the entry shown when no type is defined.
    explicit ObjectTypeList(const char* placeholder) : placeholder_(placeholder) { read(); }

    // Reads the type names again.
    void read();
    // Reads again and gives the editor the new entries of the "Type" parameter.
    void renewEditorEntries();

    // False when no object type (and no extra name) is defined.
    bool hasTypes() const { return hasTypes_; }
    // Position of the entry equal to name; -1 when none (the placeholder is no type).
    int find(const char* name) const;
    int size() const { return static_cast<int>(names_.size()); }
    // The entry at i; "" outside the list or for the placeholder.
    const char* name(int i) const;
    // Null-terminated entries for the host's list parameter.
    const char* const* entries() const { return entries_.data(); }

private:
    std::string placeholder_;
    std::vector<std::string> names_;
    std::vector<const char*> entries_;
    bool hasTypes_ = false;
    bool placeholderFirst_ = false;
};

}  // namespace fontis
