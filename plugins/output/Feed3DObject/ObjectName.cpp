/*
 * Joins the prefix, an optional folder slash, the value and the suffix into one pool name.
 */
#include "ObjectName.h"

#include <algorithm>

namespace feed3dobject {

std::string objectName(const std::string& prefix, bool isFolder, const std::string& value, const std::string& suffix) {
    std::string name = prefix;
    if (isFolder && !prefix.empty()) name += "/";
    name += value;
    name += suffix;
    while (!name.empty() && name.back() == '\n') name.pop_back();
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

}  // namespace feed3dobject
