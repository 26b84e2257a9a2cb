// Where the object-type code writes: the shared dump depth, the library's printf
// hook and the replaceable standard output of the library.
#pragma once

#include <iosfwd>

namespace fontis_types {

void writeIndent(std::ostream& out);
void incrementIndent();
void decrementIndent();
void setIndentLevel(int level);
int indentLevel();
std::ostream& standardOutput();

}  // namespace fontis_types
