// FeedMultiParam's Format text (which a host command can set) and the values
// it cuts: the first line of the input is the Format, the rest a value cut at
// '|' and at blanks; every piece is read for numbers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TargetFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\n');
    const std::string format = text.substr(0, split);
    const std::string value = split == std::string::npos ? std::string() : text.substr(split + 1);
    std::size_t names = 0;
    for (const feedmultiparam::LineSpec& line : feedmultiparam::parseFormat(format))
        names += line.first.size() + line.second.size();
    for (const char* separator : {"|", ""})
        for (const std::string& piece : feedmultiparam::cutValue(value, separator))
            names += feedmultiparam::numbersOf(piece).size();
    return names == static_cast<std::size_t>(-1) ? 1 : 0;
}
