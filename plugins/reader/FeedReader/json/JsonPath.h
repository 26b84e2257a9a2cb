#pragma once
// Picking nodes out of a JSON document with a path of steps separated by "/":
// a name or "*", then optionally [n] (one element), [name=value] (elements
// whose member has that text) or [*]. A step right after an empty segment
// (a leading "/" or "a//b") searches at any depth; others look at direct
// children only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ReadEnd.h"
#include "json/JsonDocument.h"

namespace feedreader {

struct JsonPathStep {
    std::string name;
    std::int32_t kind = 0;  // 0 plain, 1 index, 2 predicate
    std::int32_t index = -1;
    std::string predicateName, predicateValue;
    std::int32_t direct = 1;
};

std::vector<JsonPathStep> parsePath(std::string_view text);

// The values the steps select below the root, in document order; the search
// gives up, with what it found so far, once `end` is reached.
std::vector<const JsonValue*> searchPath(const std::vector<JsonPathStep>& steps, const JsonDocument& doc,
                                         const ReadEnd& end = {});

// Appends the text of a value: a string's own text, a number as
// appendNumberText writes it, true/false, nothing for null, the compact JSON
// of arrays and objects.
void appendValueText(const JsonDocument& doc, const JsonValue& value, std::string& out);
std::string valueText(const JsonDocument& doc, const JsonValue& value);

// Appends a number as the answer writes it: integers exactly, other numbers
// in the shortest form that reads back the same.
void appendNumberText(const JsonValue& number, std::string& out);

}  // namespace feedreader
