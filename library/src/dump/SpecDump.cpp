/*
 * Writes the declaration outline of the pool as Fontis { ... }; with one line or block per field:
 * Object<Type>, Table<Type> with its keys, Array<Type> with its size, Value, or Array<Value>. Each
 * block's body is its type's own declarations, written one indent level deeper.
 */
#include <ostream>

#include "dump/DumpText.h"

#include "fontis/DataHashTable.h"
#include "fontis/DataValue.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"

using fontis_dump::shown;

namespace {

bool isKind(DataField* f, DataType* t) { return f && t && f->isOfType(t); }

// An untyped object, array or table has no type name and no declarations.
const char* nameOf(const FeedObjectType* t) { return t ? t->getName() : ""; }

void declarations(std::ostream& stream, FeedObjectType* t) {
    DataBaseType::incrIndent();
    // An untyped field leaves the block empty, and the closing }; goes back to the outer level.
    if (t) t->dumpSpec(stream, FeedObject::s_tTypes, DataBaseType::getIndent());
    DataBaseType::decrIndent();
    DataBaseType::indent(stream);
    stream << "};\n";
}

void dumpRoot(Fontis* root, std::ostream& stream);

void dumpOne(DataField* field, std::ostream& stream) {
    // The kinds are tried in this order and the first match wins; a field of none of these kinds
    // writes nothing.
    if (isKind(field, Fontis::classType)) {
        dumpRoot(static_cast<Fontis*>(field), stream);
    } else if (isKind(field, FeedObject::classType)) {
        auto* o = static_cast<FeedObject*>(field);
        DataBaseType::indent(stream);
        stream << "Object<" << nameOf(o->getObjectType()) << "> " << shown(o->getName()) << " {\n";
        declarations(stream, o->getObjectType());
    } else if (isKind(field, DataHashTable::classType)) {
        auto* t = static_cast<DataHashTable*>(field);
        DataBaseType::indent(stream);
        stream << "Table<" << nameOf(t->getObjectType()) << "> " << shown(t->getName()) << '[';
        for (int i = 0; i < t->getNumKeys(); ++i) stream << (i ? "," : "") << shown(t->getObjectKey(i));
        stream << "] {\n";
        declarations(stream, t->getObjectType());
    } else if (isKind(field, FeedArray::classType)) {
        auto* a = static_cast<FeedArray*>(field);
        DataBaseType::indent(stream);
        stream << "Array<" << nameOf(a->getObjectType()) << "> " << shown(a->getName()) << '[' << a->getSize()
               << "] {\n";
        declarations(stream, a->getObjectType());
    } else if (isKind(field, DataValue::getClassType())) {
        DataBaseType::indent(stream);
        // A value with more than one element is shown as an array of values, together with its
        // size.
        if (field->getSize() > 1)
            stream << "Array<Value> " << shown(field->getName()) << '[' << field->getSize() << "];\n";
        else
            stream << "Value " << shown(field->getName()) << ";\n";
    }
}

void dumpRoot(Fontis* root, std::ostream& stream) {
    // The outline always starts at indent 0, whatever earlier dumps left behind.
    DataBaseType::setIndent(0);
    stream << "Fontis {\n";
    DataBaseType::incrIndent();
    for (int i = 0; i < root->getNumFields(); ++i) dumpOne(root->getFieldByIndex(i), stream);
    DataBaseType::decrIndent();
    stream << "};\n";
}

}  // namespace

void Fontis::dumpSpec(std::ostream& stream, DataField* field) {
    // Without a field the whole pool is written; with one, only that field's outline is written.
    if (!field)
        dumpRoot(this, stream);
    else
        dumpOne(field, stream);
    stream.flush();
}
