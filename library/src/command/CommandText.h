// In-place helpers shared by the command executors.
#pragma once

class DataField;
class DataNode;

namespace fontis_cmd {

// Cuts text in place into statements at ";" outside braces and quoted stretches and
// calls run(statement) for each non-empty one (leading white space skipped).
template <typename F>
void forEachStatement(char* text, F run);

// The text between the first "{" of value and its matching "}" (the "}" is overwritten
// with the terminator; without a match the text runs to the end); null without "{".
char* cutInsideBraces(char* value);

// Cuts a path in place: leading white space skipped, trailing blanks and tabs removed.
char* trimPathInPlace(char* text);

// When path ends with "]", the text after its last "["; else null. With cut set, the
// "[" is overwritten with the terminator so that path loses its brackets.
char* rangeOfPath(char* path, bool cut);

// The field a clear or dump name names below node: the name is trimmed in place; a
// name ending in "]" keeps its brackets and its range (the text after the last "[") is
// stored through range (null when none). "Fontis" in any letter case is the nearest pool
// root at or above node; any other name resolves with getField(name, 0, 0). Null when
// the name is empty or names nothing.
DataField* resolveNamedField(DataNode* node, char* name, char** range);

}  // namespace fontis_cmd

#include "fontis/TextHelpers.h"

template <typename F>
void fontis_cmd::forEachStatement(char* text, F run) {
    char* s = text;
    while (s) {
        char* rest = splitOutside(s, ';');
        char* stmt = skipBlanks(s);
        if (*stmt) run(stmt);
        s = rest;
    }
}
