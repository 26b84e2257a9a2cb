// The computation plug-ins' operations on pool texts: the first byte picks
// the decimals, the rest is "x\ny"; every operation runs on the pair.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fontis_shared/MathOperations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int digits = data[0] % 12 - 2;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = rest.find('\n');
    const std::string x = rest.substr(0, cut);
    const std::string y = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    const fontis::math::Context context{digits, 0.02};
    for (int op = 0; op <= static_cast<int>(fontis::math::Op::Zero); ++op)
        (void)fontis::math::compute(static_cast<fontis::math::Op>(op), x.c_str(), y.c_str(), context).size();
    return 0;
}
