// The renderer's pick answer as FeedInteractive reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "PickAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    feed_interactive::PickResult pick{0, 0, 0, 0};
    feed_interactive::readPickAnswer(answer.c_str(), pick);
    if (pick.id != -1 && answer.find('#') == std::string::npos) __builtin_trap();
    if (answer.find(' ') != std::string::npos && answer.find('#') != std::string::npos && answer.size() >= 2 &&
        !(pick.depth >= 0.00001f && pick.depth <= 0.99999f))
        __builtin_trap();
    return 0;
}
