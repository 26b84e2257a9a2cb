// Fuzz target: numbers read from field values (the number readers of
// fontis_shared/NumberText.h) and the number text formatted from them
// (plugins/output/FeedNumber/NumberFormat.cpp). Links fontisshared and
// NumberFormat.cpp. The first bytes choose the format; the rest is the value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "NumberFormat.h"
#include "fontis_shared/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    feednumber::NumberStyle style;
    if (size >= 4) {
        style.negative = data[0] % 3;
        style.positive = data[0] / 3 % 2;
        style.zero = data[0] / 6 % 2;
        style.decimalPlaces = data[1] % 7;
        style.forceFraction = data[1] & 0x80;
        style.useThousands = data[2] & 1;
        style.replaceZero = data[2] & 2;
        style.replaceZeroText = "-";
        style.decimalChar = (data[3] & 1) ? ',' : '.';
        style.thousandsChar = (data[3] & 2) ? ',' : '.';
        data += 4;
        size -= 4;
    }
    const std::string value(reinterpret_cast<const char*>(data), size);
    const double x = fontis::leadingNumber(value.c_str());
    const std::string text = feednumber::formatNumber(x, style);
    if (text.size() > 64) __builtin_trap();  // a number is never longer than this
    double scanned[4];
    fontis::scanNumbers(value.c_str(), scanned, 4);
    float list[200];
    if (fontis::readNumberList(value, list, 200) > 200) __builtin_trap();
    return 0;
}
