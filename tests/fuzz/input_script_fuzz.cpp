// kestra-host's input scripts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<kestra::host::InputEvent> events;
    std::string error;
    // Each parse is held to a rule, and a break traps: a parse that succeeds must give no more
    // than kMaxInputEvents events, and one that fails must leave events empty and set a non-empty
    // error.
    if (kestra::host::parse_input_script(text, events, error)) {
        if (events.size() > kestra::host::kMaxInputEvents) __builtin_trap();
    } else if (!events.empty() || error.empty()) {
        __builtin_trap();
    }
    return 0;
}
