/*
 * Builds the object type names offered in the editor's Type parameter from FeedObject's
 * definitions, followed by numbered extra types. names_ owns the strings, and entries_ is a
 * null-terminated array of pointers into those strings.
 */
#include "fontis_shared/ObjectTypeList.h"

#include <cstring>

#include "fontis/FeedObject.h"
#include "kestra/wrappers/gui.h"

namespace fontis {

void ObjectTypeList::read() {
    // The definitions are read once, on the first need.
    FeedObject::init();
    std::vector<char*> types;
    FeedObject::getTypeNames(&types);
    names_.clear();
    for (const char* t : types) names_.emplace_back(t != nullptr ? t : "");
    hasTypes_ = !names_.empty();
    // With no defined types a placeholder takes index 0; find never returns it, and name gives an
    // empty text for it.
    placeholderFirst_ = !hasTypes_;
    if (placeholderFirst_) names_.push_back(placeholder_);
    for (int i = 0; i < FeedObject::get_NofExtraTypes(); ++i) {
        names_.push_back("Extra_Type_" + std::to_string(i));
        hasTypes_ = true;
    }
    entries_.clear();
    // The pointers are taken only once names_ is complete, because growing names_ can move the
    // strings they point to.
    for (const std::string& n : names_) entries_.push_back(n.c_str());
    entries_.push_back(nullptr);
}

void ObjectTypeList::renewEditorEntries() {
    read();
    GUI::update_parameter_entries("Type", entries());
}

int ObjectTypeList::find(const char* name) const {
    if (name == nullptr) return -1;
    for (int i = 0; i < size(); ++i)
        if (!(i == 0 && placeholderFirst_) && names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const char* ObjectTypeList::name(int i) const {
    if (i < 0 || i >= size() || (i == 0 && placeholderFirst_)) return "";
    return names_[static_cast<std::size_t>(i)].c_str();
}

}  // namespace fontis
