// Data requests answered as text the caller owns.
//
// DataNode::dumpData writes a request's answer (the dumps of the named fields and one
// NUL) to a stream; these wrap it for callers that hand the answer on, such as the
// pool plug-in's query channel.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

class DataNode;

// The answer to a ";"-separated request, without the terminating NUL.
std::string DataRequestText(DataNode* node, const char* request);

// Copies the answer into out (at most capacity - 1 characters, always terminated when
// capacity > 0). Returns the full length of the answer, so a result >= capacity means
// it was cut.
std::size_t DataRequestCopy(DataNode* node, const char* request, char* out, std::size_t capacity);

// Marks a stream for the console: every value, field name and table key a dump
// writes into it then has its control bytes escaped as every console line
// does (fontis::consoleText, fontisbase/ShownText.h), so that no text from a
// sender starts a line of its own or steers the terminal. A dump into an
// unmarked stream (the dump file, an answer) keeps the stored form.
void MarkConsoleDump(std::ostream& stream);
