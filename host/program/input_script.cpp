// Input scripts for kestra-host run.
#include "input_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace kestra::host {

namespace {

// Accepts only a whole base-10 word within [low, high]; trailing characters, overflow or an
// out-of-range value return false and leave out untouched (with low 0, "-3" and "12x" both fail).
bool to_int(const std::string& word, long low, long high, long& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    // strtol sets errno only on overflow, so a stale value left from earlier would wrongly reject
    // a good number.
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != 0 || errno != 0 || v < low || v > high) return false;
    out = v;
    return true;
}

// ints counts the required whole numbers, optional the trailing whole numbers that may follow, and
// depth adds one decimal after the ints.
struct Verb {
    const char* name;
    int ints;  // whole-number arguments
    int optional;
    bool depth;
};
// "pick" needs 3 whole numbers plus a depth, so 4 values; "press" and "release" take a button and
// an optional time.
constexpr Verb kVerbs[] = {{"mouse", 2, 0, false},   {"press", 1, 1, false}, {"release", 1, 1, false},
                           {"keydown", 1, 0, false}, {"keyup", 1, 0, false}, {"hold", 1, 0, false},
                           {"free", 1, 0, false},    {"pick", 3, 0, true},   {"onair", 1, 0, false}};

}  // namespace

// Events are gathered locally and moved to out only when every line parses, so on failure out is
// unchanged and error names the line.
bool parse_input_script(const std::string& text, std::vector<InputEvent>& out, std::string& error) {
    std::vector<InputEvent> events;
    std::istringstream in(text);
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        std::istringstream words(line);
        std::vector<std::string> w;
        // At most 8 words are kept; that is more than any verb accepts, so a longer line still
        // fails the count check.
        for (std::string s; words >> s && w.size() < 8;) w.push_back(s);
        // Blank and '#' lines add no event but still advance the line number.
        if (w.empty() || w[0][0] == '#') continue;
        if (events.size() >= kMaxInputEvents) return fail("more than " + std::to_string(kMaxInputEvents) + " events");
        InputEvent e;
        long frame = 0;
        if (!to_int(w[0], 0, kMaxInputFrame, frame)) return fail("\"" + w[0] + "\" is no frame number");
        if (w.size() < 2) return fail("an event is missing");
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (w[1] == v.name) verb = &v;
        if (verb == nullptr) return fail("unknown event \"" + w[1] + "\"");
        // For "10 press 1 250", args is 2 and need is 1 with optional 1, so the line passes and
        // 250 becomes the time.
        const std::size_t args = w.size() - 2, need = std::size_t(verb->ints) + (verb->depth ? 1 : 0);
        if (args < need || args > need + std::size_t(verb->optional))
            return fail("\"" + w[1] + "\" takes " + std::to_string(need) + " values");
        e.frame = frame;
        e.verb = w[1];
        for (std::size_t i = 0; i < std::size_t(verb->ints); ++i) {
            long v = 0;
            if (!to_int(w[2 + i], INT32_MIN, INT32_MAX, v)) return fail("\"" + w[2 + i] + "\" is no whole number");
            e.ints.push_back(std::int32_t(v));
        }
        if (verb->depth) {
            char* end = nullptr;
            const float d = std::strtof(w[2 + std::size_t(verb->ints)].c_str(), &end);
            if (*end != 0 || !std::isfinite(d)) return fail("\"" + w.back() + "\" is no depth");
            e.depth = d;
        }
        // The optional value is appended after the required ones, so press holds [button, time].
        if (args > need) {
            long v = 0;
            if (!to_int(w.back(), INT32_MIN, INT32_MAX, v)) return fail("\"" + w.back() + "\" is no time");
            e.ints.push_back(std::int32_t(v));
        }
        events.push_back(std::move(e));
    }
    out = std::move(events);
    return true;
}

// Indexes ints without checks, relying on parse_input_script having given each verb its counts.
void apply_input(StandIn& host, const InputEvent& e) {
    const auto& v = e.ints;
    if (e.verb == "mouse") {
        host.set_mouse(v[0], v[1]);
    } else if (e.verb == "press" || e.verb == "release") {
        // An omitted time is sent as 0.
        host.mouse_event(1, e.verb == "press" ? 1 : 0, v[0], v.size() > 1 ? v[1] : 0);  // kind 1: a button event
    } else if (e.verb == "keydown" || e.verb == "keyup") {
        host.key_event(e.verb == "keydown" ? 1 : 0, v[0]);
    } else if (e.verb == "hold" || e.verb == "free") {
        // Only sets the key's held state; no key event reaches plug-ins, unlike keydown and keyup.
        host.set_key(v[0], e.verb == "hold");
    } else if (e.verb == "pick") {
        host.set_pick(v[0], v[1], v[2], e.depth);
    } else if (e.verb == "onair") {
        host.set_on_air(v[0] != 0);
    }
}

}  // namespace kestra::host
