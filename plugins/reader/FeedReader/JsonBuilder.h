#pragma once
// Builds a document from JSON text with a parse of our own over the library's
// event interface. The library's own builder finds the place of every member
// by a search through the members before it (the ordered object is a list),
// which costs the square of the members of one object; here a large object
// gets an index, so a document of many keys costs time in its size. The stop
// flag is looked at while the text is read, so a stopping worker does not
// wait for a large document to finish.

#include <atomic>
#include <string>
#include <string_view>

#include "JsonPath.h"

namespace feedreader {

// Parses `text` into `out`. The last of two members with one name keeps its
// value at the place of the first. False with the library's reason, or with
// "the read was stopped" once `cancel` is set.
bool buildJson(std::string_view text, Json& out, std::string& error, const std::atomic<bool>* cancel = nullptr);

}  // namespace feedreader
