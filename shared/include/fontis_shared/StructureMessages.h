#pragma once
// What the structure plug-ins share beyond their types: the 'SVAL' message
// ("name||||value" written below a node, and its sending by the trackers),
// the 'ACTF' list of the fields that have handlers, and the message about a
// type the definitions do not define.

#include <string>

#include "kestra/api/types.h"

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

// The object container a tracker writes into: the parent (which 0),
// grandparent (1) or great-grandparent (2) of `container`, or the container
// named `remote` (3, a name or "#id"); -1 when there is none.
kestra_id objectContainer(kestra_id container, int which, const char* remote);

// Sends 'SVAL' "name||||value" to the "FeedObject" function of `target`, or
// to its "FeedStructure" when it has no FeedObject; false when the container
// is not valid or has neither.
bool sendSetValue(kestra_id target, const std::string& name, const std::string& value);

// Says on the console, and to the editor, that the type a structure plug-in
// was given is not defined: `prefix` ("FeedTable plugin: "), then "Type named
// "Taem" is not defined in the FT configuration files (...)" with the files
// read and the folders searched. The console is where a scene run shows it.
void reportUndefinedType(const char* prefix, const std::string& name);

}  // namespace fontis
