// Fuzz target: the pool-text writer read back by the pool. The input is a value;
// written into each shape of statement the system builds, it must set the fields
// that statement names to the value as the language carries it (unchanged, unless
// it holds NUL bytes or two double quotes side by side) and change no other field.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "test_support/pool_text_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silence();
    test_support::PoolTextProbe::readTypes(fuzz::tempPath("pool_text_types.ft"));
    const std::string value(reinterpret_cast<const char*>(data), size);
    test_support::PoolTextProbe probe;
    const std::string failure = probe.check(value);
    if (!failure.empty()) {
        std::fprintf(stderr, "pool text: %s\n", failure.c_str());
        __builtin_trap();
    }
    return 0;
}
