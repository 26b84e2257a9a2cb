/*
 * Writes a structure's children in three forms: the text dump, XML, and a typed form meant to be
 * read back. In the typed form each child is preceded by the segment type that makes it again:
 * DataHashTable:name:Type, Type[n]:, Type:, node: or string:.
 */
#include <iostream>
#include <ostream>

#include "dump/DumpText.h"
#include "dump/TableDump.h"
#include "fontis/DataHashTable.h"
#include "fontis/DataNode.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/FeedStructure.h"

namespace {

bool isNode(DataField* f) { return f->isOfType(DataNode::getClassType()); }

bool isKind(DataField* f, DataType* t) { return t && f->isOfType(t); }

}  // namespace

void FeedStructure::dump(std::ostream& stream, int from, int to, int withName) {
    indent(stream);
    if (withName) stream << fontis_dump::shown(getName()) << " =";
    stream << "{\n";
    incrIndent();
    for (const auto& [name, child] : getChildren()) {
        // Every child except a node gets its indent from this loop.
        if (!isNode(child)) indent(stream);
        // The same range is passed to every child.
        child->dump(stream, from, to, 1);
        stream << '\n';
    }
    decrIndent();
    indent(stream);
    // The dump closes without ';' or a line end; dumpInternal adds the ';' where a reader needs
    // it.
    stream << '}';
}

void FeedStructure::dumpXML(std::ostream& stream) {
    indent(stream);
    stream << '<' << getName() << ">\n";
    incrIndent();
    for (const auto& [name, child] : getChildren()) {
        child->dumpXML(stream);
        stream << '\n';
    }
    decrIndent();
    indent(stream);
    stream << "</" << getName() << ">\n";
}

void FeedStructure::dumpInternal(std::ostream& stream, int from, int to) {
    for (const auto& [name, child] : getChildren()) {
        bool isObject = false;  // a structure statement ends with ";"
        if (isKind(child, DataHashTable::classType)) {
            auto* table = static_cast<DataHashTable*>(child);
            // A table without an object type has no typed form, so it is dumped as is.
            if (const char* type = table->getObjectTypeName()) {
                // Reads back as "DataHashTable:name:Type[keys]={...}", which names a table.
                stream << "DataHashTable:";
                fontis_dump::writeTable(*table, stream, nullptr, std::string(table->getName()) + ":" + type);
            } else {
                child->dump(stream, from, to, 1);
            }
        } else if (isKind(child, FeedArray::classType)) {
            auto* array = static_cast<FeedArray*>(child);
            // The size is written so that reading back makes the array with that many elements.
            if (const char* type = array->getObjectTypeName()) stream << type << '[' << array->getSize() << "]:";
            child->dump(stream, from, to, 1);
        } else if (isKind(child, FeedObject::classType)) {
            if (const char* type = static_cast<FeedObject*>(child)->getObjectTypeName()) stream << type << ':';
            child->dump(stream, from, to, 1);
            isObject = true;
        } else if (isNode(child)) {
            stream << "node:";
            child->dump(stream, from, to, 1);
            // Like an object, or the next sibling would read as part of this statement.
            isObject = true;
        } else {
            // Plain values are indented here, because their own dump writes no indent.
            indent(stream);
            stream << "string:";
            child->dump(stream, from, to, 1);
        }
        if (isObject) stream << ';';
        stream << '\n';
    }
    stream.flush();
}

void FeedStructure::dumpListOfFields() {
    std::cout << "Fields: ";
    // The names are written back to back, with no separator between them.
    for (const auto& [name, child] : getChildren()) std::cout << name;
    std::cout << std::endl;
}
