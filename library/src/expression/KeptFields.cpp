#include "expression/KeptFields.h"

#include "fontis/DataNode.h"

namespace {
// Reaches the pool's own rule for deleting a field nothing refers to.
struct PoolDeletion : DataNode {
    using DataNode::deleteUnreferenced;
};
}  // namespace

namespace fontis_expr {

bool keep(DataField* f, void* owner) {
    if (!f) return false;
    f->ref(owner, f);
    return f->getParent() != nullptr;
}

void release(DataField* f, void* owner, bool wasAttached) {
    if (!f) return;
    f->unref(owner, f);
    if (wasAttached && f->getRef() == 0 && !f->getParent()) PoolDeletion::deleteUnreferenced(f);
}

}  // namespace fontis_expr
