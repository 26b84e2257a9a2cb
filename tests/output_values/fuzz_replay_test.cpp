// Runs a fuzz target over every file of its seed corpus
// (FONTIS_FUZZ_CORPUS), so that the target stays built and every seed runs
// clean under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzReplay, EverySeedRuns) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FONTIS_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
    // Edge inputs besides the seeds: empty, and every single byte.
    EXPECT_EQ(LLVMFuzzerTestOneInput(nullptr, 0), 0);
    for (int b = 0; b < 256; ++b) {
        const uint8_t byte = static_cast<uint8_t>(b);
        EXPECT_EQ(LLVMFuzzerTestOneInput(&byte, 1), 0);
    }
}
