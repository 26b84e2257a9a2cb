/*
 * Thin wrappers that pass the object-type code's indentation calls to DataBaseType's shared indent
 * state and give std::cout as its standard output.
 */
#include "types/TypesOutput.h"

#include <iostream>

#include "fontis/DataBaseType.h"

namespace fontis_types {

void writeIndent(std::ostream& out) { DataBaseType::indent(out); }
void incrementIndent() { DataBaseType::incrIndent(); }
void decrementIndent() { DataBaseType::decrIndent(); }
void setIndentLevel(int level) { DataBaseType::setIndent(level); }
int indentLevel() { return DataBaseType::getIndent(); }
std::ostream& standardOutput() { return std::cout; }

}  // namespace fontis_types
