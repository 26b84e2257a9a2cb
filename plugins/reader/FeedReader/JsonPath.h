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

#include <nlohmann/json.hpp>

namespace feedreader {

using Json = nlohmann::ordered_json;

struct JsonPathStep {
    std::string name;
    std::int32_t kind = 0;  // 0 plain, 1 index, 2 predicate
    std::int32_t index = -1;
    std::string predicateName, predicateValue;
    std::int32_t direct = 1;
};

// A value with the name it has in its parent (empty for elements and the root).
struct JsonNode {
    std::string_view name;
    const Json* value = nullptr;
};

std::vector<JsonPathStep> parsePath(std::string_view text);

// The nodes the steps select below the root, in document order.
std::vector<JsonNode> searchPath(const std::vector<JsonPathStep>& steps, const Json& root);

// The text of a value: a string's own text, a number in its shortest exact
// form, true/false, "" for null, the compact JSON of arrays and objects.
std::string valueText(const Json& value);

// A number as the answer writes it: integers exactly, other numbers in the
// shortest form that reads back the same.
std::string numberText(const Json& value);

}  // namespace feedreader
