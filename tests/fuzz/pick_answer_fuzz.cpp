// The renderer's pick answer as FeedInteractive reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PickAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    feed_interactive::PickResult pick{0, 0, 0, 0};
    feed_interactive::readPickAnswer(answer.c_str(), pick);
    // The reader sees the text up to its first NUL: the checks look at that text only.
    const std::string seen(answer.c_str());
    if (pick.id != -1 && seen.find('#') == std::string::npos) __builtin_trap();
    if (seen.find(' ') != std::string::npos && seen.find('#') != std::string::npos && seen.size() >= 2 &&
        !(pick.depth >= 0.00001f && pick.depth <= 0.99999f))
        __builtin_trap();
    return 0;
}
