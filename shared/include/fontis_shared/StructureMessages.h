#pragma once
// What the structure plug-ins share beyond their types: the 'SVAL' message
// ("name||||value" written below a node) and the 'ACTF' list of the fields
// that have handlers.

#include <string>

class DataNode;
class FeedStructure;

namespace fontis {

// Writes the value of an "name||||value" text into the field of that name
// below node, made when missing. False (nothing written) for a null text, a
// text without "||||" or a name that is no field path.
bool applySetValue(DataNode* node, const char* text);

// "a;b;" for the children of node that have at least one handler and do not
// begin with '#', as many whole names as fit in `room` bytes with the
// terminator.
std::string activeFieldList(FeedStructure* node, std::size_t room);

}  // namespace fontis
