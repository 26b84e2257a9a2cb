// Range descriptions as FeedInRange reads them from its "ranges" text (which
// a host command can set): parse, then map a few values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "RangeList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const feedinrange::ParsedRanges parsed = feedinrange::parseRanges(text.c_str());
    for (float v : {-1.0f, 0.0f, 0.5f, 10.0f, 1e30f})
        if (const feedinrange::RangeEntry* e = feedinrange::findRange(parsed.entries, v)) (void)e->text.size();
    return 0;
}
