// Fills the path resolver's seam for typed segments ("Type:name", "Type[n]:name",
// "DataHashTable:name:Type") and keyed-table lookups.
#include "fontis/DataHashTable.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/TypedSegments.h"

namespace {

DataField* createObject(const char* type, const char* name) { return FeedObject::createObject(type, name); }

DataField* createArray(const char* type, const char* name, int count) {
    return FeedObject::createArray(type, name, count);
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
    if (FeedObject::classType && child->isOfType(FeedObject::classType))
        static_cast<FeedObject*>(child)->setObjectType(type);
    else if (FeedArray::classType && child->isOfType(FeedArray::classType))
        static_cast<FeedArray*>(child)->setObjectType(type);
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
