// Replays the seed corpus of the output values fuzz target.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The fuzz target is linked into this test binary and called directly, so every seed file runs as
// an ordinary unit test.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(OutputValuesFuzzCorpus, EverySeedRuns) {
    const std::filesystem::path dir = std::filesystem::path(FONTIS_SOURCE_DIR) / "tests/fuzz/corpus/output_values";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each seed's whole file goes in as one input; a nonzero return fails that seed, and the
        // path is printed with the failure.
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0)
            << entry.path();
        ++seeds;
    }
    // Without this count, an empty corpus directory would pass with nothing run.
    EXPECT_GT(seeds, 0);
}
