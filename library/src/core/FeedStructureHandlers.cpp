// Registration of handlers by path, and the fate of fields their handlers leave.
#include <cstring>
#include <string>

#include "ClassKinds.h"
#include "PathStop.h"
#include "PlainNames.h"
#include "fontis/DataHandler.h"
#include "fontis/DataValue.h"
#include "fontis/FeedStructure.h"
#include "fontis/Fontis.h"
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

// A structure of the library's own without an object type: its members are
// whatever handlers and statements make (an object's are its type's).
bool plainStructure(const DataField* f) {
    const DataType* t = f->getType();
    return t == FeedStructure::getClassType() || (Fontis::classType && t == Fontis::classType);
}
}  // namespace

bool FeedStructure::registerHandler(const char* path, DataHandler* h, int instance) {
    if (!path || !h) return false;
    fontis::detail::PathStop stop;
    DataField* f = fontis::detail::resolvePath(this, path, instance, 1, stop);
    if (stop.kind != fontis::detail::PathStop::Kind::Reached) {
        // The path goes on past a value, or would change a table: it names nothing, and
        // nothing is made.
        f = nullptr;
    } else if (!f) {
        // The last name of a path is made in the structure the names before it
        // name, when that is a plain one; a missing structure is not made.
        if (const char* slash = std::strrchr(path, '/')) {
            const std::string holderPath(path, slash);
            DataField* holder = getField(holderPath.c_str(), instance, 1);
            if (holder && plainStructure(holder))
                return static_cast<FeedStructure*>(holder)->registerHandler(slash + 1, h, 0);
        }
    }

    if (DataField* old = h->getField()) {
        if (old == f) return true;
        old->DataField::unregisterHandler(h);
        // An emptied field leaves its node, unless it holds the new field or this very
        // structure (it would be deleted or re-filed inside itself).
        if (old->getNumHandlers() == 0 && !(f && isWithin(f, old)) && !isWithin(this, old) && leaveParent(old)) {
            if (!f && old->getRef() == 0 && fontis::detail::makeableFieldName(this, path) && !findChild(path)) {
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
        // Said, with what is missing, when the scene's handlers are bound.
        if (!fontis::detail::makeableFieldName(this, path)) return false;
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
