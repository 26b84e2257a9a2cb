/*
 * Creates the Fontis class type once, on first request, and gives it to each new instance;
 * findRoot climbs a field's parents to the nearest one of that type.
 */
#include "fontis/Fontis.h"

#include "fontis/DataNode.h"

DataType* Fontis::classType = nullptr;

void Fontis::init() {
    if (!classType) classType = new DataClassType<Fontis, FeedStructure>("Fontis");
}

DataType* Fontis::getClassType() {
    if (!classType) init();
    return classType;
}

Fontis::Fontis(const char* name) : FeedStructure(name) { setType(getClassType()); }

Fontis::~Fontis() = default;

const char* Fontis::getTypeName() const { return "Fontis"; }

Fontis* Fontis::findRoot(DataField* f) {
    // No item of the class can exist before its record does.
    if (!classType) return nullptr;
    // Starts at f itself, so f may be its own root.
    for (DataField* p = f; p; p = p->getParent())
        if (p->isOfType(classType)) return static_cast<Fontis*>(p);
    return nullptr;
}
