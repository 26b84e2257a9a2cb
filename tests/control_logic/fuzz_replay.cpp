// Replays a fuzz target's seed corpus (and a few extreme inputs) under the
// sanitizers, so every target builds and its seeds stay clean.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void feed(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(FuzzReplay, SeedCorpusRunsClean) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FONTIS_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        feed(std::string(std::istreambuf_iterator<char>(in), {}));
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

TEST(FuzzReplay, ExtremeInputsRunClean) {
    feed("");
    feed(std::string(1, '\0'));
    feed(std::string(70000, '\xff'));
    feed(std::string(70000, ';'));
    feed(std::string(70000, '\n'));
    feed(std::string(5000, '(') + std::string(5000, ','));
}
