/*
 * Explains in one console sentence why a path does not resolve under a node. whatPathLacks walks
 * the path name by name, resolving each prefix from the base, and returns the first problem it
 * meets. These are: a bad type prefix, a missing element or keyed row, a missing member of a typed
 * holder, a missing structure or array on the way, a missing last field, or a value the path tries
 * to pass through. An empty result means nothing lacking was found.
 */
#include "scene/MissingFields.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/PlainNames.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataNode.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedObjectType.h"
#include "fontis/FeedStructure.h"
#include "fontis/Fontis.h"
#include "fontisbase/ShownText.h"
#include "text/RangeText.h"
#include "text/TrailingRange.h"

namespace fontis::detail {

namespace {

std::string quoted(std::string_view text) { return "\"" + fontis::shownText(text, 80) + "\""; }

// Splits at every '/' and keeps empty names: "a//b" gives "a", "" and "b", and "" gives one empty
// name.
std::vector<std::string_view> namesOf(std::string_view path) {
    std::vector<std::string_view> names;
    for (std::size_t from = 0;;) {
        const std::size_t slash = path.find('/', from);
        names.push_back(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
        if (slash == std::string_view::npos) return names;
        from = slash + 1;
    }
}

// False while the pool's class type is not set.
bool isPoolRoot(const DataField* f) { return Fontis::classType && f->isOfType(Fontis::classType); }

// How the console names the node a name is missing in.
std::string nodeName(DataField* node) { return isPoolRoot(node) ? "the pool" : quoted(node->getFullPath()); }

// The object type of an object, or of the objects of an array or keyed table.
const FeedObjectType* objectTypeOf(DataField* f) {
    if (auto* object = dynamic_cast<FeedObject*>(f)) return object->getObjectType();
    if (auto* array = dynamic_cast<FeedArray*>(f)) return array->getObjectType();
    return nullptr;
}

std::string noMember(DataField* holder, const FeedObjectType* type, std::string_view name) {
    return quoted(holder->getFullPath()) + " is of type " + quoted(type->getName()) + ", which has no member " +
           quoted(name) + "; declare it in the type (types.ft)";
}

std::string noStructure(DataField* node, std::string_view name) {
    return nodeName(node) + " has no structure " + quoted(name) + "; a FeedStructure with FieldName " + quoted(name) +
           " makes it (the plug-ins on its container's children bind inside it), and so does an object of a "
           "type declared in types.ft (a FeedObject, or a typed path such as " +
           quoted("Type:" + std::string(name)) + " in data)";
}

std::string noArray(DataField* node, std::string_view name) {
    return nodeName(node) + " has no array " + quoted(name) + "; a FeedArray with FieldName " +
           quoted(std::string(name) + "[n]") + " and a TypeStr makes it, and so does a typed path such as " +
           quoted("Type[n]:" + std::string(name)) + " in data";
}

// What a "type:" before a name says, when that is all there is to say: an
// object type nobody declared, or a value the path goes on through. The name
// without its type goes in `name`.
std::string typeFault(std::string_view& name, bool last) {
    // For example, "Team:home" with no Team declared gives the fault and leaves name as "home".
    // "node:x" and "DataHashTable:x" pass, and "string:x" is a fault only when a later name
    // follows.
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return {};
    std::string type(name.substr(0, colon));
    name.remove_prefix(colon + 1);
    if (type == "string")
        return last ? std::string()
                    : "\"string:\" would make " + quoted(name) + " a value, which holds no fields; " +
                          quoted("node:" + std::string(name)) + " makes a structure";
    if (type == "node" || type == "DataHashTable") return {};
    // An array type drops its index before the lookup, so "Team[n]" looks up "Team"; without '['
    // the type stays whole.
    type.resize(std::min(type.size(), type.find('[')));
    if (!FeedObject::getObjectTypeByName(type.c_str()))
        return "no object type " + quoted(type) + " is declared (types.ft declares object types)";
    return {};
}

// A name with an element index ("top[5]", "standings[lions]") whose array or
// keyed table is there but lacks the element: what it lacks. Empty for any
// other name (a path's last name names the array itself, whatever its index).
std::string noElement(DataNode* base, const std::string& walked, std::string_view name) {
    const std::size_t open = fontis_text::trailingRangeStart(name);
    if (open == std::string_view::npos) return {};
    const std::string holderPath = walked + std::string(name.substr(0, open));
    auto* array = dynamic_cast<FeedArray*>(base->getField(holderPath.c_str(), 0, 1));
    if (!array) return {};
    // The index is the text between the bracket at open and the last character, so "top[5]" gives
    // "5".
    const std::string_view index = name.substr(open + 1, name.size() - open - 2);
    // A keyed table lacks the element only when the whole row path fails to resolve.
    if (dynamic_cast<DataHashTable*>(array)) {
        const std::string rowPath = walked + std::string(name);
        return base->getField(rowPath.c_str(), 0, 1) ? std::string()
                                                     : quoted(array->getFullPath()) + " has no row " + quoted(index);
    }
    const auto pieces = fontis_text::parseRange(index);
    const int size = array->getSize();
    // The element counts as present when the range's first piece starts below the size. For
    // example, "top[5]" in an array of 3 gives "has 3 elements and no element "5"".
    if (!pieces.empty() && pieces.front().from < size) return {};
    return quoted(array->getFullPath()) + " has " + std::to_string(size) + (size == 1 ? " element" : " elements") +
           " and no element " + quoted(index);
}

}  // namespace

std::string whatPathLacks(DataNode* base, const std::string& path, bool mustExist) {
    if (!base || path.empty()) return {};
    const std::vector<std::string_view> names = namesOf(path);
    DataField* at = base;
    std::string walked;  // the path of `at` below base, as resolved
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        std::string_view name = names[i];
        // The type check runs first and strips the prefix, so the later steps see the bare name;
        // name still points into path.
        if (std::string fault = typeFault(name, last); !fault.empty()) return fault;
        if (std::string lacks = noElement(base, walked, name); !lacks.empty()) return lacks;
        const std::string here = walked + std::string(name);
        // Each step resolves the whole walked path from base, not from at.
        DataField* f = base->getField(here.c_str(), 0, 1);
        if (!f) {
            // Inside a typed object or array, any missing name is reported as a missing member,
            // wherever it falls in the path.
            if (const FeedObjectType* type = objectTypeOf(at)) return noMember(at, type, name);
            if (!last) {
                const std::size_t open = fontis_text::trailingRangeStart(name);
                return open == std::string_view::npos ? noStructure(at, name) : noArray(at, name.substr(0, open));
            }
            if (mustExist)
                return nodeName(at) + " has no field " + quoted(name) +
                       " (a name that begins with \"*\" binds only to a field that exists)";
            // A last name that may be created is still checked for text a statement would read as
            // something else.
            if (!makeableFieldName(static_cast<DataNode*>(at), name))
                return quoted(name) +
                       " cannot be a field's name: a statement would read it as a type, a path, an index, a step "
                       "up or a broadcast";
            return {};
        }
        // The rest of the path after this name is what the value cannot hold, so "score/home/x"
        // with score a value names "home/x".
        if (!last && !f->isOfType(DataNode::getClassType()))
            return quoted(f->getFullPath()) + " is a value, which holds no " +
                   quoted(path.substr(static_cast<std::size_t>(name.data() - path.data()) + name.size() + 1));
        at = f;
        // walked keeps a trailing '/' so the next name appends directly.
        walked = here + "/";
    }
    return {};
}

}  // namespace fontis::detail
