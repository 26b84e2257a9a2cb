#pragma once
// A field named by a plug-in parameter, with an element count written after
// it: "name", "name[n]", "name[a-b]" or "name n". The name is what stands
// before the first '[', ']' or blank; the count is b (or n), at least 1 and at
// most what a value may hold.

#include <string>

namespace fontis {

struct SizedFieldName {
    std::string name;
    int size = 1;
};

SizedFieldName splitSizedFieldName(const char* text);

}  // namespace fontis
