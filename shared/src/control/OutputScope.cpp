/*
 * Picks the node that outputs go to: the whole pool for GlobalScope, otherwise the parent of the
 * handler's own field when that parent has a non-empty full path. Otherwise it returns null.
 */
#include "fontis_shared/OutputScope.h"

#include "fontis/DataNode.h"
#include "fontis/Fontis.h"
#include "fontis/kestraDataHandler.h"

namespace fontis {

DataNode* outputScopeNode(kestraDataHandler& handler, int scope) {
    Fontis* pool = handler.getFontis();
    if (pool == nullptr) return nullptr;
    if (scope == GlobalScope) return pool;
    DataField* own = handler.getField();
    DataNode* parent = own ? own->getParent() : nullptr;
    if (parent == nullptr) return nullptr;
    const char* path = parent->getFullPath();
    return path != nullptr && path[0] != '\0' ? parent : nullptr;
}

}  // namespace fontis
