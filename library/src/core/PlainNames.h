// Names that a statement reaches as they stand. A field filed under any other
// name (one that reads as a typed segment, a path, an index, a step up or a
// broadcast, or loses blanks when a statement's path is trimmed) is a field no
// statement can write.
#pragma once

#include <string_view>

class DataNode;

namespace fontis::detail {

// True when a statement whose path is `name`, run on `node`, names node's
// child `name`.
bool statementNamesChild(const DataNode* node, std::string_view name);

// A name a field may be made under for a plug-in's binding: one a statement
// reaches, of a length a name may have, with no "*" (a broadcast over it would
// broadcast again) and no ";" (a statement ends there).
bool makeableFieldName(const DataNode* node, std::string_view name);

}  // namespace fontis::detail
