// The reader's walk of an answer over the pool it was written into, looking
// for a member written past its end, on arbitrary text over a fixture pool of
// typed arrays, a keyed table and plain structures. It only looks: the pool is
// the same after; and a member it finds took fewer elements than it was given,
// by a name the text holds.
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "plugin/ShortMember.h"

namespace {

std::string dumped(Fontis& pool) {
    std::ostringstream out;
    pool.dump(out, -1, -1, 1);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silence();
    fuzz::FixturePool fixture;
    Fontis& pool = *fixture.pool();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string before = dumped(pool);
    const std::optional<feedreader::ShortMember> found = feedreader::findShortMember(pool, text);
    if (found) {
        if (found->holds < 0 || found->items <= found->holds || found->name.empty() ||
            text.find(found->name) == std::string::npos)
            __builtin_trap();
        if (feedreader::shortMemberText(*found).empty()) __builtin_trap();
    }
    if (dumped(pool) != before) __builtin_trap();
    return 0;
}
