// In-place helpers shared by the command executors.
#pragma once

class DataField;
class DataNode;

namespace fontis_cmd {

// Cuts text in place into statements at ";" outside braces and quoted stretches and
// calls run(statement, equals) for each non-empty one (leading white space skipped),
// equals being its first "=" (null when none), found on the same walk.
template <typename F>
void forEachStatement(char* text, F run);

// skipBlanks for the executor's own walks, where no call is worth making for the one
// character that is usually looked at.
inline char* skipWhite(char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    return text;
}

// The state of a walk that cuts statements at ";" outside braces and quoted stretches.
struct StatementWalk {
    enum Step { kOn, kCut, kPair };
    char* equals = nullptr;  // the first "=" of the statement
    int depth = 0;
    int deepest = 0;
    bool quoted = false;
    // Takes the steering character at p (one of ; = " { }). kCut: p ends the statement
    // and is overwritten with the terminator; kPair: p and the quote after it are a pair,
    // which opens or closes a quoted stretch (the next quote starts a new pair).
    Step step(char* p) {
        switch (*p) {
            case '=':
                if (!equals) equals = p;
                return kOn;
            case '"':
                if (p[1] != '"') return kOn;
                quoted = !quoted;
                return kPair;
            case '{':
                if (!quoted && ++depth > deepest) deepest = depth;
                return kOn;
            case '}':
                if (!quoted) --depth;
                return kOn;
            default:  // ';'
                if (quoted || depth != 0) return kOn;
                *p = '\0';
                return kCut;
        }
    }
};

// Cuts text in place at its first ";" outside braces and quoted stretches (as
// splitOutside does) and gives the text after it, null when there is none; the first
// "=" before the cut, wherever it stands, is stored through equals (null when none), and
// the deepest nesting of braces before the cut through deepest (when not null).
char* cutStatement(char* text, char** equals, int* deepest = nullptr);

// The inside of the block in braces that value is, white space allowed before its "{":
// the text after the "{" up to its matching "}", which is overwritten with the
// terminator (without a match the text runs to the end). Null when value is anything
// else, a quoted stretch above all: what a quoted stretch holds is text, never statements.
char* cutBraceBlock(char* value);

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
        char* equals = nullptr;
        char* rest = cutStatement(s, &equals);
        char* stmt = skipWhite(s);
        if (*stmt) run(stmt, equals);
        s = rest;
    }
}
