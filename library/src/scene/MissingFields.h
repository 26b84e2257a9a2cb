// Why a plug-in's field name binds to no field, said so that the scene's author
// can make what is missing: a binding makes the last name of a path only, in a
// plain structure that exists; structures, an object type's members and types
// come from elsewhere.
#pragma once

#include <string>

class DataNode;

namespace fontis::detail {

// What `path` (relative to `base`) lacks on its way, and what makes it: a
// structure, a member of an object type, an object type, or a value the path
// goes on through. Empty when nothing on the way is found missing. Looks only:
// a typed segment is not resolved (that would make it).
std::string whatPathLacks(DataNode* base, const std::string& path, bool mustExist);

}  // namespace fontis::detail
