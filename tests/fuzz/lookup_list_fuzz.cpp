// FeedLookup's value-list lookups: the input is a list of keys cut at line
// feeds, the last line is the looked-up value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FindUntil.h"
#include "fontis_shared/PoolFieldName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t cut = text.find('\n', pos);
        lines.push_back(text.substr(pos, cut == std::string::npos ? std::string::npos : cut - pos));
        if (cut == std::string::npos) break;
        pos = cut + 1;
    }
    const std::string value = lines.back();
    lines.pop_back();
    const int count = static_cast<int>(lines.size());
    const int i = feedlookup::findUntil(
        count, [&](int k) { return lines[static_cast<std::size_t>(k)].c_str(); }, value.c_str());
    if (i >= count) __builtin_trap();
    const int j = feedlookup::positionOf(value.c_str(), count);
    if (j >= count || j < -1) __builtin_trap();
    (void)fontis::splitSizedFieldName(value.c_str());
    return 0;
}
