#pragma once
// Input scripts for `kestra-host run --input FILE`: mouse, keyboard, pick
// table and on-air changes, each at the start of a frame. One event a line:
//
//   # comment
//   <frame> mouse <x> <y-from-top>
//   <frame> press|release <button> [<time>]
//   <frame> keydown|keyup <virtual key>
//   <frame> hold|free <virtual key>         (modifier state: Shift 16, Ctrl 17, Alt 18)
//   <frame> pick <x> <y> <id> <depth>       (id -1: empty space)
//   <frame> onair 0|1

#include <cstdint>
#include <string>
#include <vector>

#include "kestra/stand_in.h"

namespace kestra::host {

struct InputEvent {
    long frame = 0;
    std::string verb;
    std::vector<std::int32_t> ints;
    float depth = 0;
};

// Bounds of a script: lines and frames.
inline constexpr std::size_t kMaxInputEvents = 100000;
inline constexpr long kMaxInputFrame = 100000000;

// Parses the whole script; false with "line N: why" on the first bad line
// (nothing is kept then).
bool parse_input_script(const std::string& text, std::vector<InputEvent>& out, std::string& error);

// Applies one event to the stand-in.
void apply_input(StandIn& host, const InputEvent& event);

}  // namespace kestra::host
