/*
 * Turns a path text into steps, runs those steps over a document, and renders the selected values
 * as text. parsePath splits the text on '/' and parseStep reads each segment's name and bracket. A
 * Search object collects candidates by name, going down through non-matching children for a step
 * that follows an empty segment. It then filters arrays by index or predicate and starts the next
 * step from each value it keeps. It counts the values it visits so the read's end is checked only
 * every 4096 steps, and once the read has ended it stays ended.
 */
#include "json/JsonPath.h"

#include <charconv>

#include "common/ReaderText.h"

namespace feedreader {

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Drops the characters that drop matches from both ends; segments and the two sides of a predicate
// are each trimmed with their own set.
std::string_view trim(std::string_view s, bool (*drop)(char)) {
    while (!s.empty() && drop(s.front())) s.remove_prefix(1);
    while (!s.empty() && drop(s.back())) s.remove_suffix(1);
    return s;
}

bool isBlankOrAt(char c) { return c == ' ' || c == '@'; }
bool isBlank(char c) { return c == ' '; }

// A segment without '[' is a plain step named by the whole segment, and brackets holding nothing
// or '*' also leave a plain step, so a[*] selects the same as a.
JsonPathStep parseStep(std::string_view segment) {
    JsonPathStep step;
    const std::size_t open = segment.find('[');
    step.name = std::string(segment.substr(0, open));
    if (open == std::string_view::npos) return step;
    // An unclosed bracket takes everything after '[' as the inner text.
    const std::size_t close = segment.find(']', open);
    const std::string_view inner =
        segment.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    if (inner.empty() || inner == "*") return step;
    bool digits = true;
    for (char c : inner)
        if (c < '0' || c > '9') digits = false;
    // All digits: an index too large for 32 bits fails from_chars and leaves the step plain, so
    // a[99999999999] selects like a[*].
    if (digits) {
        std::int32_t n = 0;
        const auto [p, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), n);
        if (ec == std::errc() && p == inner.data() + inner.size()) {
            step.kind = 1;
            step.index = n;
        }
        return step;
    }
    // A predicate needs an '=' and at least three inner characters. The name loses blanks and '@'
    // at both ends, the value loses only blanks, so [@id = 5] compares member id with 5. Anything
    // else, such as [x] or [=], stays a plain step.
    const std::size_t eq = inner.find('=');
    if (inner.size() >= 3 && eq != std::string_view::npos) {
        step.kind = 2;
        step.predicateName = std::string(trim(inner.substr(0, eq), isBlankOrAt));
        step.predicateValue = std::string(trim(inner.substr(eq + 1), isBlank));
    }
    return step;
}

// The text a predicate compares, without a copy for strings.
bool hasText(const JsonDocument& doc, const JsonValue& v, std::string_view text) {
    if (v.kind == JsonKind::String) return v.textView() == text;
    // Other kinds are compared through valueText, so the number 5 matches 5 and a boolean matches
    // true or false; null gives empty text and matches only an empty value.
    return valueText(doc, v) == text;
}

// member returns null for anything but an object, so only object nodes that have the named member
// with matching text pass.
bool passes(const JsonDocument& doc, const JsonPathStep& step, const JsonValue& node) {
    const JsonValue* m = doc.member(node, step.predicateName);
    return m && hasText(doc, *m, step.predicateValue);
}

// One search: the document, and the read it works for, asked now and then.
class Search {
public:
    Search(const JsonDocument& doc, const ReadEnd& end) : m_doc(doc), m_end(end) {}

    // Collects the candidates for steps[at] below node and filters them. At the last step the kept
    // values go straight into matches; otherwise the next step runs from each kept value in turn.
    void run(const std::vector<JsonPathStep>& steps, const JsonValue& node, std::size_t at,
             std::vector<const JsonValue*>& matches) {
        const JsonPathStep& step = steps[at];
        std::vector<const JsonValue*> candidates;
        // direct 0, the mark of a step after an empty segment, makes collect go down through
        // children whose name does not match.
        collect(node, candidates, step, step.direct == 0);
        const bool last = at + 1 == steps.size();
        std::vector<const JsonValue*> taken;
        std::vector<const JsonValue*>& out = last ? matches : taken;
        for (const JsonValue* c : candidates) {
            // An array candidate stands for its elements: an index step picks one element, and an
            // index past the end picks none because element returns null. Any other step takes
            // every element, filtered by the predicate when there is one.
            if (c->kind == JsonKind::Array) {
                if (step.kind == 1) {
                    if (const JsonValue* e =
                            step.index >= 0 ? m_doc.element(*c, static_cast<std::size_t>(step.index)) : nullptr)
                        out.push_back(e);
                } else {
                    for (const JsonValue& e : m_doc.children(*c))
                        if (step.kind != 2 || passes(m_doc, step, e)) out.push_back(&e);
                }
            } else if (step.kind != 2 || passes(m_doc, step, *c)) {
                out.push_back(c);
            }
        }
        // Once the read has ended, the remaining kept values are not searched, leaving matches
        // with what was found so far.
        if (!last)
            for (const JsonValue* t : taken)
                if (!ended()) run(steps, *t, at + 1, matches);
    }

private:
    // A matching child, or any child for '*', is taken and not searched below, so a match nested
    // inside another match is never found. A child that does not match is searched only when deep.
    void collect(const JsonValue& node, std::vector<const JsonValue*>& candidates, const JsonPathStep& step,
                 bool deep) {
        const bool any = step.name == "*";
        for (const JsonValue& child : m_doc.children(node)) {
            if (ended()) return;
            if (any || child.nameView() == step.name)
                candidates.push_back(&child);
            else if (deep)
                collect(child, candidates, step, deep);
        }
    }

    // The read's end, asked every few thousand values.
    bool ended() {
        // The count rises on every call, so the read's end is asked on calls 4096, 8192 and so on;
        // once it is reached, the answer is kept without asking again.
        if (++m_visited % 4096 == 0 && !m_ended) m_ended = m_end.reached();
        return m_ended;
    }

    const JsonDocument& m_doc;
    const ReadEnd& m_end;
    std::size_t m_visited = 0;
    bool m_ended = false;
};

}  // namespace

// Empty segments make no step but mark the next step as deep: "/a/b" gives a deep a and a direct
// b, "a//b" gives a direct a and a deep b, and a trailing slash adds nothing.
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

std::vector<const JsonValue*> searchPath(const std::vector<JsonPathStep>& steps, const JsonDocument& doc,
                                         const ReadEnd& end) {
    std::vector<const JsonValue*> matches;
    // An empty path or an empty document selects nothing; the search starts at the root's
    // children, so the root itself is never selected.
    if (!steps.empty() && !doc.empty()) Search(doc, end).run(steps, doc.root(), 0, matches);
    return matches;
}

// Integers are written exactly and Digits as their own text; any other kind is handed to the
// double overload of appendNumberText.
void appendNumberText(const JsonValue& number, std::string& out) {
    switch (number.kind) {
        case JsonKind::Signed:
            appendInteger(number.integer, out);
            break;
        case JsonKind::Unsigned:
            appendInteger(number.whole, out);
            break;
        case JsonKind::Digits:
            out += number.textView();
            break;
        default:
            appendNumberText(number.number, out);
            break;
    }
}

// Unlike appendCompactJson, a string comes out with no quotes or escapes and null gives nothing,
// while arrays and objects still come out as compact JSON.
void appendValueText(const JsonDocument& doc, const JsonValue& value, std::string& out) {
    switch (value.kind) {
        case JsonKind::String:
            out += value.textView();
            break;
        case JsonKind::Signed:
        case JsonKind::Unsigned:
        case JsonKind::Digits:
        case JsonKind::Double:
            appendNumberText(value, out);
            break;
        case JsonKind::Boolean:
            out += value.truth ? "true" : "false";
            break;
        case JsonKind::Null:
            break;
        default:
            appendCompactJson(doc, value, out);
            break;
    }
}

std::string valueText(const JsonDocument& doc, const JsonValue& value) {
    std::string text;
    appendValueText(doc, value, text);
    return text;
}

}  // namespace feedreader
