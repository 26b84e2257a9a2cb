#pragma once
// Builds a document from JSON text with simdjson. Its DOM parser (chosen at
// run time for the processor) reads the text; a walk of its result in
// document order links the values, keeping every text where the parser put
// it. A document with a number that no machine number holds (an integer
// beyond 64 bits, 1e400) fails that parse; such a document is read once more
// with the on-demand parser, which hands out each number's own text. A
// repeated member name keeps its first place and takes the last value; a
// large object gets an index for this, so a document of many keys costs time
// in its size. The read's end (the worker's stop, its deadline) is looked at
// every few thousand values, so a read that has ended does not wait for a
// large document to be built.

#include <string>
#include <string_view>

#include "common/ReadEnd.h"
#include "json/JsonDocument.h"

namespace feedreader {

// Documents nested deeper than this are refused.
inline constexpr int kMaxJsonDepth = 256;

// Called for each step of the work of finding repeated member names while a
// document is built: a name compared in a small object, a name put into or
// looked up in a large object's index. None is called unless one is
// installed: a test installs one to see that work grow with the members.
using MemberNameStepHook = void (*)();
void setMemberNameStepHook(MemberNameStepHook hook);

// Parses `text` into `out`. False with the reason: the parser's,
// "nested deeper than 256 levels", or "the read was stopped" once `end` is
// reached.
bool buildJson(std::string_view text, JsonDocument& out, std::string& error, const ReadEnd& end = {});

}  // namespace feedreader
