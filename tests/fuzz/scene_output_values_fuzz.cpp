// The texts the scene outputs take from the pool: keyframe value numbers (with
// and without a leading time) and object names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "KeyframeValues.h"
#include "ObjectName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* c = text.c_str();  // stops at the first NUL, as the pool's texts do
    for (bool hasTime : {false, true}) {
        const feedkeyframe::ValueNumbers n = feedkeyframe::readValueNumbers(c, hasTime);
        std::array<float, 3> components{};
        for (int format = 0; format < 8; ++format)
            if (n.count >= feedkeyframe::numbersNeeded(format)) feedkeyframe::applyFormat(format, n.v, components);
    }
    (void)feed3dobject::objectName("cars", true, c, "_s").size();
    return 0;
}
