// Small in-place text routines under the path resolver, the command language and the
// file readers. All of them accept null and then answer null (or do nothing).
// White space means blank, tab, line feed and carriage return.
#pragma once

// Cuts text at the first c (overwritten with the terminator) and returns what follows;
// null, text unchanged, when there is no c.
char* splitAt(char* text, char c);

// Like splitAt, but only a c at brace depth 0 and outside a quoted stretch counts.
// "{" raises and "}" lowers the depth; a pair of double quotes opens or closes a quoted
// stretch (after a pair, the next double quote starts a new pair).
char* splitOutside(char* text, char c);

// First character that is not white space (the terminator of an all-white text).
char* skipBlanks(char* text);
const char* skipBlanks(const char* text);

// Skips leading white space, then overwrites trailing blanks and tabs (not line ends)
// with terminators, never the first remaining character; returns the new start.
char* trimInPlace(char* text);

// Overwrites the first white space character with the terminator; returns text.
char* cutAtBlank(char* text);

// Walks text matching pattern's characters in order (non-matching characters are
// skipped). With a one-character pattern: cuts at its first occurrence and returns the
// position of the cut; null when the text ends first or the pattern is empty.
char* cutAtSequence(char* text, const char* pattern);

// Skips white space; reads decimal digits into n (-1 when no digit follows). Numbers
// above fontis::kMaxIndex are clamped to it, so an index never wraps negative. The
// character after the digits is overwritten with the terminator and the text after it
// returned; null when the text ended there.
char* parseIndex(char* text, int& n);

// One piece of a range text such as "0-2,5": from and to start at -1; the text is cut
// at its first "," (the rest is the answer, null when none); in the piece a "-" joins
// from and to, each read with parseIndex.
char* parseRangePiece(char* text, int& from, int& to);

// The next item of a list separated by c, starting at cursor. A quoted item (first non
// white characters are two double quotes) moves cursor past the opening pair and ends
// at the next pair not followed by a third quote; the answer is the text after the next
// c (null when none; the end of the text when the closing pair is missing). A plain item
// ends at the next c (cut there); the answer is the text after it, or null.
char* nextItem(char*& cursor, char c);

// Splits text in place at every c into at most n pointers (an empty field gives null;
// a trailing c adds none; the last field keeps the rest of the text). Returns the
// number of fields; 0 when n < 1.
int splitFields(char* text, char** fields, int n, char c);

// The number strtod reads, as a float ("C" numeric locale: the library never calls
// setlocale). ok is true only when text is not empty and was read to its end.
float stringToFloat(const char* text, bool& ok);

// A copy without leading blanks and tabs and without trailing blanks, tabs, line feeds
// and carriage returns. Lives in a per-thread 1024-byte buffer that the next call on the
// same thread overwrites; a longer text is cut to its first 1023 characters.
const char* trimBlanks(const char* text);

// A copy without trailing line feeds and carriage returns; its own per-thread
// 1024-byte buffer, same limits.
const char* trimLineEnd(const char* text);
