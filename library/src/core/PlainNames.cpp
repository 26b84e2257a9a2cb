/*
 * Decides whether a name, written as a statement's whole path, reaches a child of that name
 * unchanged, and whether a field may be made under it.
 */
#include "core/PlainNames.h"

#include "fontis/DataNode.h"
#include "fontis/Limits.h"
#include "text/WhiteSpace.h"

namespace fontis::detail {

bool statementNamesChild(const DataNode* node, std::string_view name) {
    if (name.empty() || fontis_text::trimPath(name) != name) return false;
    if (name.front() == '*' || name.find_first_of(":/[=") != std::string_view::npos) return false;
    // A ".." name reaches a child only on a node without a parent, where the walk cannot step up.
    return !(name.substr(0, 2) == ".." && node && node->getParent());
}

bool makeableFieldName(const DataNode* node, std::string_view name) {
    return name.size() <= static_cast<std::size_t>(fontis::kMaxNameLength) &&
           name.find_first_of("*;") == std::string_view::npos && statementNamesChild(node, name);
}

}  // namespace fontis::detail
