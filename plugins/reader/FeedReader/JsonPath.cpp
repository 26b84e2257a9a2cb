/*
 * Parses path text into JsonPathStep records and walks an ordered_json tree with them. parsePath
 * splits the text on '/' and marks each step deep when an empty segment came before it; parseStep
 * sorts the bracket part into kind 0, 1 or 2. search applies one step at a time: collect gathers
 * the matching children, arrays among them are expanded to elements, and each survivor is searched
 * with the next step. valueText supplies the text that predicates compare against.
 */
#include "JsonPath.h"

#include <charconv>
#include <functional>

#include "ReaderText.h"

namespace feedreader {

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s, bool (*drop)(char)) {
    while (!s.empty() && drop(s.front())) s.remove_prefix(1);
    while (!s.empty() && drop(s.back())) s.remove_suffix(1);
    return s;
}

bool isBlankOrAt(char c) { return c == ' ' || c == '@'; }
bool isBlank(char c) { return c == ' '; }

// Empty or "*" brackets stay kind 0, and digits that fit an int32 make kind 1; digits that
// overflow also stay kind 0. Otherwise a '=' with at least three bracket characters makes kind 2:
// [@id = 5] gives name id and value 5, with '@' and spaces trimmed from the name and only spaces
// from the value.
JsonPathStep parseStep(std::string_view segment) {
    JsonPathStep step;
    const std::size_t open = segment.find('[');
    step.name = std::string(segment.substr(0, open));
    if (open == std::string_view::npos) return step;
    const std::size_t close = segment.find(']', open);
    const std::string_view inner =
        segment.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    if (inner.empty() || inner == "*") return step;
    bool digits = true;
    for (char c : inner)
        if (c < '0' || c > '9') digits = false;
    if (digits) {
        std::int32_t n = 0;
        const auto [p, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), n);
        if (ec == std::errc() && p == inner.data() + inner.size()) {
            step.kind = 1;
            step.index = n;
        }
        return step;
    }
    const std::size_t eq = inner.find('=');
    if (inner.size() >= 3 && eq != std::string_view::npos) {
        step.kind = 2;
        step.predicateName = std::string(trim(inner.substr(0, eq), isBlankOrAt));
        step.predicateValue = std::string(trim(inner.substr(eq + 1), isBlank));
    }
    return step;
}

// Children of an object (by member name) or array (unnamed); none otherwise.
template <typename F>
void forEachChild(const Json& node, F f) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) f(JsonNode{it.key(), &it.value()});
    } else if (node.is_array()) {
        for (const Json& e : node) f(JsonNode{{}, &e});
    }
}

bool passes(const JsonPathStep& step, const Json& node) {
    if (!node.is_object()) return false;
    auto it = node.find(step.predicateName);
    return it != node.end() && valueText(*it) == step.predicateValue;
}

// Children that match are taken and not descended into, while in deep mode the others are searched
// below them. Array elements have empty names, so only "*" or an empty step name, as in [0], picks
// them.
void collect(const Json& node, std::vector<JsonNode>& candidates, const JsonPathStep& step, bool deep) {
    forEachChild(node, [&](const JsonNode& child) {
        if (step.name == "*" || child.name == step.name)
            candidates.push_back(child);
        else if (deep)
            collect(*child.value, candidates, step, deep);
    });
}

void search(const std::vector<JsonPathStep>& steps, const Json& node, std::size_t at, std::vector<JsonNode>& matches) {
    const JsonPathStep& step = steps[at];
    std::vector<JsonNode> candidates;
    collect(node, candidates, step, step.direct == 0);
    std::vector<JsonNode> taken;
    for (const JsonNode& c : candidates) {
        // An array candidate is replaced by its elements: for kind 1 the one at the index, skipped
        // when out of range, as in items[1] over {"items":[10,20,30]} giving 20; otherwise every
        // element that passes the predicate. Any other candidate is kept unless a predicate
        // rejects it.
        if (c.value->is_array()) {
            if (step.kind == 1) {
                if (step.index >= 0 && static_cast<std::size_t>(step.index) < c.value->size())
                    taken.push_back(JsonNode{{}, &(*c.value)[static_cast<std::size_t>(step.index)]});
            } else {
                for (const Json& e : *c.value)
                    if (step.kind != 2 || passes(step, e)) taken.push_back(JsonNode{{}, &e});
            }
        } else if (step.kind != 2 || passes(step, *c.value)) {
            taken.push_back(c);
        }
    }
    if (at + 1 == steps.size()) {
        matches.insert(matches.end(), taken.begin(), taken.end());
        return;
    }
    for (const JsonNode& t : taken) search(steps, *t.value, at + 1, matches);
}

}  // namespace

// Segments are trimmed of whitespace, and empty ones only mark the next step deep: "/a//b/" gives
// a deep a and then a deep b, and empty text gives no steps.
std::vector<JsonPathStep> parsePath(std::string_view text) {
    std::vector<JsonPathStep> steps;
    bool afterEmpty = false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        const std::string_view segment = trim(
            text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start), isTrimmed);
        if (segment.empty()) {
            afterEmpty = true;
        } else {
            JsonPathStep step = parseStep(segment);
            step.direct = afterEmpty ? 0 : 1;
            steps.push_back(std::move(step));
            afterEmpty = false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return steps;
}

std::vector<JsonNode> searchPath(const std::vector<JsonPathStep>& steps, const Json& root) {
    std::vector<JsonNode> matches;
    if (!steps.empty()) search(steps, root, 0, matches);
    return matches;
}

std::string numberText(const Json& value) {
    // Integers are written exactly by std::to_string; only floating values go to
    // numberText(double).
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return numberText(value.get<double>());
}

std::string valueText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get_ref<const std::string&>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return numberText(value);
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::null:
            return "";
        default:
            // Invalid UTF-8 inside arrays and objects is replaced rather than thrown on.
            return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

}  // namespace feedreader
