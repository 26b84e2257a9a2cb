/*
 * Finds the field at a slash-separated path under a node, building whatever is missing:
 * intermediate steps become FeedStructure nodes and the last step becomes a DataValue.
 * findOrCreateValue first asks getField for the whole path. Only on a miss does it split at the
 * last '/', resolve or build the parent chain through findOrCreateNode, and add the new value
 * under that parent. Each created field gets keepAlive once it has been added. A step that exists
 * but is not a node, or a name the path resolver would read specially, stops the build with null.
 */
#include "fontis/FieldLookup.h"

#include <string>

#include "core/Report.h"
#include "fontis/DataNode.h"
#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"

namespace {

// A plain name: nothing the path resolver would read as a type, index,
// broadcast or step up.
bool plainName(const std::string& name) {
    // Example: "pts[2]", "a:b", "*" and ".." are refused, so such steps can only be found, never
    // created.
    return !name.empty() && name != ".." && name.find_first_of("[]:*") == std::string::npos;
}

DataNode* asNode(DataField* f) {
    return f && f->isOfType(DataNode::getClassType()) ? static_cast<DataNode*>(f) : nullptr;
}

DataNode* findOrCreateNode(DataNode* node, const std::string& path) {
    if (path.empty()) return node;
    // A field that exists here but is not a node yields null rather than a second field of the
    // same name.
    if (DataField* f = node->getField(path.c_str(), 0, 1)) return asNode(f);
    const std::size_t slash = path.rfind('/');
    // For "a/b/c" the recursion resolves "a" first, then "a/b", so the nodes are built from the
    // top down.
    DataNode* parent = slash == std::string::npos ? node : findOrCreateNode(node, path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!parent || !plainName(name)) return nullptr;
    auto* created = new FeedStructure(name.c_str());
    // A refused add leaves the new node in no parent, so it is deleted and null is returned.
    if (!parent->addField(created, 0)) {
        delete created;
        return nullptr;
    }
    created->keepAlive();
    return created;
}

}  // namespace

DataField* findOrCreateValue(DataNode* node, const char* path) {
    if (!node || !path || !*path) return nullptr;
    if (fontis::detail::refuseLongPath(path)) return nullptr;
    std::string p(path);
    // An existing field of any type is returned as it is.
    if (DataField* f = node->getField(p.c_str(), 0, 1)) return f;
    const std::size_t slash = p.rfind('/');
    DataNode* parent = slash == std::string::npos ? node : findOrCreateNode(node, p.substr(0, slash));
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (!parent || !plainName(name)) return nullptr;
    auto* value = new DataValue(name.c_str());
    if (!parent->addField(value, 0)) {
        delete value;
        return nullptr;
    }
    value->keepAlive();
    return value;
}
