// FeedCondition's comparisons on a value and an evaluated argument (pool data):
// "value\nargument", every condition in every format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Comparison.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = text.find('\n');
    const std::string value = text.substr(0, cut);
    const std::string argument = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    for (int condition = 0; condition <= feedcondition::ConditionCount; ++condition)
        for (int format = 0; format < 4; ++format)
            (void)feedcondition::holds(condition, format, value.c_str(), argument.c_str(), 0.001f);
    return 0;
}
