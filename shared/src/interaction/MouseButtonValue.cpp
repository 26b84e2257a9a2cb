/*
 * Parses a mouse-button record of four integers separated by white space (button, pressed, x, y).
 * It also builds the name of the data variable such records arrive under and registers that name
 * with a data handler. The name is per container only when click-to-activate is on, so every side
 * must agree on that flag.
 */
#include "fontis_shared/MouseButtonValue.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "fontis/IDataHandler.h"

namespace fontis {

namespace {

// One integer after optional white space, as "%d" reads it; false when there
// is none or it does not fit.
bool readInt(const char*& at, const char* end, int& value) {
    while (at < end && std::isspace(static_cast<unsigned char>(*at))) ++at;
    // from_chars refuses a leading '+', which "%d" accepts, so the '+' is stepped over here; a '-'
    // is left for from_chars.
    if (at < end && *at == '+') ++at;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc{}) return false;
    at = next;
    return true;
}

}  // namespace

bool readMouseButtonValue(const char* text, MouseButtonValue& out) {
    if (text == nullptr) return false;
    const char* at = text;
    const char* end = text + std::strlen(text);
    MouseButtonValue v;
    // The fields fill a local copy, so `out` is untouched when any of the four is missing. Text
    // after the fourth field is ignored: "1 0 320 240 x" gives button 1, pressed 0, x 320, y 240.
    if (!readInt(at, end, v.button) || !readInt(at, end, v.pressed) || !readInt(at, end, v.x) || !readInt(at, end, v.y))
        return false;
    out = v;
    return true;
}

std::string mouseButtonVariable(bool clickToActivate, kestra_id container) {
    std::string name = "MBUT";
    // Container 42 with clickToActivate gives "MBUT42"; without it, every container shares "MBUT".
    if (clickToActivate) name += std::to_string(static_cast<long long>(container));
    return name;
}

void listenToMouseButtons(IDataHandler& handler, bool clickToActivate, kestra_id container) {
    handler.registerHandler(mouseButtonVariable(clickToActivate, container).c_str(), nullptr, 0);
}

}  // namespace fontis
