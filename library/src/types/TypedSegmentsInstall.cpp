// Fills the path resolver's seam for typed segments ("Type:name", "Type[n]:name",
// "DataHashTable:name:Type") and keyed-table lookups.
#include <cstring>
#include <string>

#include "budget/CommandBudget.h"
#include "core/PoolSize.h"
#include "fontis/DataHashTable.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/TypedSegments.h"

namespace {

// What making `count` objects of the type costs the running command text, with
// `extraBytes` that the pools take besides; false (after a message) when over budget.
// Unknown types cost nothing: they make nothing.
bool charge(const char* typeName, long long count, const char* kind, const char* name, long long extraBytes = 0) {
    FeedObjectType* t = FeedObject::getObjectTypeByName(typeName);
    if (!t) return true;
    const std::string what = std::string(kind) + " \"" + (name ? name : "") + "\" of type " + t->getName();
    return fontis_cmd::chargeCreation(count * t->objectCost(FeedObject::getTypesTable()), what.c_str(), extraBytes);
}

// A new field's long name, which its cells do not cover.
long long nameBytes(const char* name) { return fontis::detail::nameBytes(name ? std::strlen(name) : 0); }

DataField* createObject(const char* type, const char* name) {
    if (!charge(type, 1, "object", name, nameBytes(name))) return nullptr;
    return FeedObject::createObject(type, name);
}

DataField* createArray(const char* type, const char* name, int count) {
    // The array itself is no object of the type: a field of its own, with its list.
    const long long array = fontis::detail::fieldBytes(name ? std::strlen(name) : 0) + fontis::detail::kArrayBytes;
    if (!charge(type, count, "array", name, array)) return nullptr;
    FeedArray* a = FeedObject::createArray(type, name, count);
    // createArray leaves a reference without owner for its caller; here the structure
    // that files the array is its owner, so that the array goes with its last owner
    // (a retype of the enclosing object frees it instead of leaving it detached).
    if (a) a->unref();
    return a;
}

DataField* createTable(const char* name, const char* objectType) {
    auto* t = new DataHashTable(name);
    if (objectType && *objectType) t->setObjectType(objectType);
    return t;
}

void applyType(DataField* child, const char* type) {
    if (!child || !type) return;
    // A class without its record has no items yet (and asking for the object record
    // would read the definitions as a side effect).
    // A retype rebuilds the members: it costs as much as making the objects anew.
    if (FeedObject::classType && child->isOfType(FeedObject::classType)) {
        auto* object = static_cast<FeedObject*>(child);
        const FeedObjectType* t = FeedObject::getObjectTypeByName(type);
        if (t && t != object->getObjectType() && !charge(type, 1, "retyped object", child->getName())) return;
        object->setObjectType(type);
    } else if (FeedArray::classType && child->isOfType(FeedArray::classType)) {
        auto* array = static_cast<FeedArray*>(child);
        const FeedObjectType* t = FeedObject::getObjectTypeByName(type);
        if (t && t != array->getObjectType() && !charge(type, array->getSize(), "retyped array", child->getName()))
            return;
        array->setObjectType(type);
    }
}

bool isTable(DataField* f) { return f && DataHashTable::classType && f->isOfType(DataHashTable::classType); }

DataNode* tableObject(DataField* table, const char* key) {
    return isTable(table) ? static_cast<DataHashTable*>(table)->getObject(key) : nullptr;
}

const char* tableKeyOf(DataField* table, DataField* element) {
    return isTable(table) ? static_cast<DataHashTable*>(table)->getKeyOf(element) : nullptr;
}

struct Installer {
    Installer() {
        TypedSegmentHooks h;
        h.createObject = createObject;
        h.createArray = createArray;
        h.createTable = createTable;
        h.applyType = applyType;
        h.tableObject = tableObject;
        h.tableKeyOf = tableKeyOf;
        setTypedSegmentHooks(h);
    }
};

const Installer installer;

}  // namespace
