/*
 * Builds data objects whose members come from a named type in the shared types table. Setting an
 * object's type deletes its children and builds one member per field declaration, with each given
 * its declared default. String fields become values, and other types become nested objects or
 * arrays built the same way. A per-thread depth counter stops nesting that runs on without end.
 * Handler registration attaches a handler to the field a path names here, or else in the nearest
 * ancestor or root that has it, detaching the handler from its previous field.
 */
#include "fontis/FeedObject.h"

#include <cstdio>
#include <string>

#include "fontis/DataHandler.h"
#include "fontis/DataPrintf.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/Fontis.h"
#include "fontis/Limits.h"
#include "fontisbase/ShownText.h"

DataType* FeedObject::classType = nullptr;

void FeedObject::init() {
    // The class type is made once and lazily, on the first init or getClassType call.
    if (!classType) {
        // Types already read explicitly (readTypesTable and friends) are kept.
        if (!s_tTypes) readConfigFiles();
        classType = new DataClassType<FeedObject, FeedStructure>("FeedObject");
    }
}

DataType* FeedObject::getClassType() {
    if (!classType) init();
    return classType;
}

FeedObject::FeedObject(const char* name) : FeedStructure(name) { setType(getClassType()); }

FeedObject::~FeedObject() = default;

const char* FeedObject::getTypeName() const { return "FeedObject"; }

// Returns nullptr while no type is set, even if an unknown type name was remembered.
const char* FeedObject::getObjectTypeName() const { return m_objectType ? m_objectType->getName() : nullptr; }

// Passing the current type returns before deleteChildren, so the existing members and their values
// stay. A null type deletes the children and leaves the object untyped.
void FeedObject::setObjectType(FeedObjectType* t) {
    if (t) m_missingType.clear();
    if (t == m_objectType) return;
    deleteChildren();
    m_objectType = t;
    if (t) {
        buildMembers(this, t);
        fireOnTypeChange(t->getName());
    }
}

void FeedObject::setObjectType(const char* typeName) {
    if (!typeName) return;
    FeedObjectType* t = s_tTypes ? s_tTypes->find(typeName) : nullptr;
    if (!t) {
        // An unknown name is remembered only while the object has no type; a typed object keeps
        // its type and drops the name.
        if (!m_objectType) m_missingType = typeName;
        return;
    }
    m_missingType.clear();
    if (t == m_objectType) return;
    setObjectType(t);
    fireOnTypeChange(typeName);
}

namespace {

// Guards the building of members against types that nest without end (a cycle can
// only arise through types of an earlier table looked up by name in the current one).
// The objects being built: a type the checks accept nests at most
// fontis::kMaxNestingDepth levels below the outermost, so that many more build.
thread_local int t_buildDepth = 0;

// An empty default leaves the field as built. For arrays the default is parsed over the range of
// every element; for example, size 4 gives "0-3". The std::string copy gives parse writable text.
void parseDefault(DataField* f, const FeedObjectField* decl) {
    if (!*decl->getDefaultValue()) return;
    std::string value = decl->getDefaultValue();
    if (decl->getSize() > 1) {
        std::string range = "0-" + std::to_string(decl->getSize() - 1);
        f->parse(range.data(), value.data());
    } else {
        f->parse(nullptr, value.data());
    }
}

}  // namespace

void FeedObject::buildMembers(FeedStructure* node, FeedObjectType* type) {
    if (!node || !type) return;
    // The check comes before the increment. The outermost call runs at depth 0, so levels 0
    // through kMaxNestingDepth are built.
    if (t_buildDepth > fontis::kMaxNestingDepth) {
        DataPrintf("FeedObject: type %s nests deeper than %d levels; its members are not built.\n",
                   fontis::shownText(type->getName()).c_str(), fontis::kMaxNestingDepth);
        return;
    }
    ++t_buildDepth;
    for (const FeedObjectField* decl : type->fields()) {
        DataField* f = nullptr;
        const int size = decl->getSize();
        // A string declaration becomes a value, with several elements when the declared size is
        // above 1.
        if (std::string(decl->getType()) == "string") {
            auto* v = new DataValue(decl->getName());
            if (size > 1) v->setSize(size);
            f = v;
        } else {
            FeedObjectType* sub = s_tTypes ? s_tTypes->find(decl->getType()) : nullptr;
            // Fields whose type the table does not know are skipped without a message.
            if (!sub) continue;
            if (size <= 1) {
                // This recurses: createObject leads to setObjectType, which calls buildMembers
                // again under the same thread_local depth.
                f = createObject(sub, decl->getName());
            } else {
                // The type's array factory is tried first; otherwise a plain array is named after
                // the declaration.
                FeedArray* a = sub->createArray();
                if (!a) a = new FeedArray(decl->getName());
                a->setObjectType(sub);
                a->setSize(size);
                f = a;
            }
        }
        if (!f) continue;
        if (!node->addField(f, -1)) {
            // A repeated declaration name: the first member stays.
            DataField::destroy(f);
            continue;
        }
        // The default is parsed only once the field belongs to the node.
        parseDefault(f, decl);
    }
    // No path returns between the increment and this decrement, so the depth is restored after
    // each call.
    --t_buildDepth;
}

// The type's own factory, given the type's name rather than name, is tried first. A null type
// yields a plain object with no type.
FeedObject* FeedObject::createObject(FeedObjectType* type, const char* name) {
    if (type)
        if (FeedObject* made = type->createObject()) return made;
    auto* o = new FeedObject(name);
    o->setObjectType(type);
    return o;
}

FeedObject* FeedObject::createObject(const char* typeName, const char* name) {
    FeedObjectType* t = getObjectTypeByName(typeName);
    return t ? createObject(t, name) : nullptr;
}

// Sizes above kMaxArrayCount are refused. The array is returned with one reference already taken
// by ref().
FeedArray* FeedObject::createArray(const char* typeName, const char* name, int size) {
    FeedObjectType* t = getObjectTypeByName(typeName);
    if (!t) return nullptr;
    if (size > fontis::kMaxArrayCount) {
        DataPrintf("FeedObject: array %s of %d objects refused (at most %d).\n",
                   fontis::shownText(name ? name : "").c_str(), size, fontis::kMaxArrayCount);
        return nullptr;
    }
    FeedArray* a = t->createArray();
    if (!a) a = new FeedArray(name);
    a->setObjectType(t);
    a->setSize(size);
    a->ref();
    return a;
}

// ---- handlers ----

bool FeedObject::registerHandler(const char* path, DataHandler* h, int instance) {
    if (!h) return false;
    if (DataField* f = getField(path, instance, 1)) {
        DataField* old = h->getField();
        // Registering again on the same field changes nothing.
        if (old == f) return true;
        if (old) {
            bool oldHoldsF = false;
            // Checks whether old is f itself or one of f's ancestors.
            for (DataField* p = f; p; p = p->getParent())
                if (p == old) oldHoldsF = true;
            DataNode* parent = old->getParent();
            // The old field's own parent decides whether it goes (and is deleted)
            // with its last handler; never drop a field that holds the new one.
            if (old != this && parent && !oldHoldsF)
                parent->unregisterHandler(h);
            else
                old->DataField::unregisterHandler(h);
        }
        f->registerHandler(h);
        return true;
    }
    // The first ancestor that resolves the path takes over the call. Failing that, the first
    // Fontis root met on the way gets a try. If that fails too, the handler is detached from its
    // old field, so a false result leaves it on no field.
    Fontis* root = nullptr;
    for (DataNode* a = getParent(); a; a = a->getParent()) {
        if (a->getField(path, instance, 1)) return a->registerHandler(path, h, instance);
        if (!root && Fontis::classType && a->isOfType(Fontis::classType)) root = static_cast<Fontis*>(a);
    }
    if (root) return root->registerHandler(path, h, instance);
    if (DataField* old = h->getField()) old->DataField::unregisterHandler(h);
    return false;
}

bool FeedObject::unregisterHandler(DataHandler* h) {
    // Detaches the handler from whatever field holds it, even if that field is outside this
    // object, and uses the DataField version of the call.
    DataField* f = h ? h->getField() : nullptr;
    if (!f) return false;
    f->DataField::unregisterHandler(h);
    return true;
}
