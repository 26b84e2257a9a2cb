// What a datagram that does not parse wrote, as the pool plug-in says it: each
// input line is taken as a datagram, its fields' states looked at, the line
// run on a fixture pool and what changed worded.
#include <cstdint>
#include <string>

#include "DatagramWrites.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::takesPoolInput(data, size)) return -1;
    fuzz::FixturePool fixture;
    Fontis* pool = fixture.pool();
    for (std::string& line : fuzz::lines(data, size)) {
        const fontis_pool::DatagramWrites writes(pool, line);
        pool->parseCommand(line.c_str(), 0);
        (void)writes.outcome();
    }
    return 0;
}
