// Registration of handlers by path, and the fate of fields their handlers leave.
#include <cstring>

#include "ClassKinds.h"
#include "Report.h"
#include "fontis/DataHandler.h"
#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "fontis/Limits.h"

using fontis::detail::isKind;

namespace {
bool isWithin(const DataField* f, const DataField* ancestor) {
    for (const DataField* p = f; p; p = p->getParent()) {
        if (p == ancestor) return true;
    }
    return false;
}

// f leaves the node that holds it; true when it is now detached from it. A structure
// gives up only the child it actually files under f's name; an object keeps its
// members (its type laid them down, not a handler).
bool leaveParent(DataField* f) {
    DataNode* parent = f->getParent();
    if (!parent || isKind(parent, "FeedObject")) return false;
    if (parent->isOfType(FeedStructure::getClassType()) &&
        static_cast<FeedStructure*>(parent)->findChild(f->getName()) != f) {
        return false;
    }
    parent->removeField(f->getName(), f->getParentInstance());
    if (f->getParent() == parent) return false;  // the node keeps its members (arrays)
    return true;
}

// A path that did not resolve becomes one child named with the whole text; such a
// name must stay a plain name: empty, too long or holding "*" (a broadcast over it
// would broadcast again without end) is refused.
bool acceptableChildName(const char* path) {
    std::size_t n = std::strlen(path);
    return n > 0 && n <= static_cast<std::size_t>(fontis::kMaxNameLength) && !std::strchr(path, '*');
}
}  // namespace

bool FeedStructure::registerHandler(const char* path, DataHandler* h, int instance) {
    if (!path || !h) return false;
    DataField* f = getField(path, instance, 1);

    if (DataField* old = h->getField()) {
        if (old == f) return true;
        old->DataField::unregisterHandler(h);
        // An emptied field leaves its node, unless it holds the new field or this very
        // structure (it would be deleted or re-filed inside itself).
        if (old->getNumHandlers() == 0 && !(f && isWithin(f, old)) && !isWithin(this, old) && leaveParent(old)) {
            if (!f && old->getRef() == 0 && acceptableChildName(path) && !findChild(path)) {
                old->setName(path);  // reused under the new, unresolved name
                addField(old, instance);
                f = old;
            } else if (old->getRef() == 0) {
                deleteUnreferenced(old);
            }
        }
    }

    if (!f) {
        // Registering the same unresolved path again must land on the same child.
        f = findChild(path);
    }
    if (!f) {
        if (!acceptableChildName(path)) {
            fontis::detail::report("no field made for the handler \"%s\" on \"%s\"", h->getName(), path);
            return false;
        }
        DataType* type = h->getFieldType();
        if (!type) type = DataValue::getClassType();
        DataBaseType* made = type->alloc(path, 1);
        auto* created = dynamic_cast<DataField*>(made);
        if (!created) {
            delete made;
            return false;
        }
        addField(created, instance);
        f = created;
    }
    f->DataField::registerHandler(h);
    return true;
}

bool FeedStructure::unregisterHandler(DataHandler* h) {
    DataField* f = h ? h->getField() : nullptr;
    if (!f) return false;
    f->DataField::unregisterHandler(h);
    if (f->getNumHandlers() > 0) return true;
    // A field that existed only for its handlers goes with the last of them.
    if (leaveParent(f) && f->getRef() == 0) deleteUnreferenced(f);
    return true;
}
