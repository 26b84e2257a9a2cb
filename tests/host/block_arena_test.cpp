// The host's block arena: instance blocks on cache lines, zeroed, reused
// lowest first; chunks given back once a scene is emptied; under
// AddressSanitizer, freed blocks kept poisoned and out of reuse for a while.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "block_arena.h"
#include "kestra/host_api.h"
#include "test_support/host_process.h"
#include "test_support/stand_in_test.h"

namespace {

namespace fs = std::filesystem;
using kestra::host::allocate_block;
using kestra::host::block_arena_usage;
using kestra::host::block_quarantine_bytes;
using kestra::host::BlockArenaUsage;
using kestra::host::free_block;
using kestra::host::kBlockChunkBytes;
using test_support::Id;

constexpr std::size_t kSize = 3000;  // no plug-in of these tests has a block this size

bool zeroed(const unsigned char* b, std::size_t size) {
    return std::all_of(b, b + size, [](unsigned char c) { return c == 0; });
}

// Frees enough blocks of another size that every block freed before has
// left the quarantine.
void pass_quarantine() {
    constexpr std::size_t kOther = 1000;
    std::vector<unsigned char*> others;
    for (std::size_t bytes = 0; bytes <= block_quarantine_bytes(); bytes += kOther)
        others.push_back(allocate_block(kOther));
    for (unsigned char* b : others) free_block(b);
}

// Blocks on a cache line, zeroed also when a block given back is used
// again, never handed out twice, and the lowest given back goes first. The
// blocks around the two given back stay, so that their chunk stays.
TEST(BlockArena, BlocksAreAlignedZeroedAndReusedLowestFirst) {
    std::vector<unsigned char*> run;
    // Four blocks one after another in one chunk (a run cut by the end of a
    // chunk is kept aside and another one taken).
    std::vector<unsigned char*> aside;
    for (int tries = 0; tries < 3 && run.size() < 4; ++tries) {
        aside.insert(aside.end(), run.begin(), run.end());
        run.clear();
        for (int i = 0; i < 4; ++i) run.push_back(allocate_block(kSize));
        std::sort(run.begin(), run.end());
        if (run.back() - run.front() > static_cast<std::ptrdiff_t>(3 * (kSize + 128))) run.clear();
    }
    ASSERT_EQ(run.size(), 4u);
    for (unsigned char* b : run) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 64, 0u);
        EXPECT_TRUE(zeroed(b, kSize));
    }
    unsigned char* low = run[1];
    unsigned char* high = run[2];
    EXPECT_GE(static_cast<std::size_t>(high - low), kSize);
    std::memset(low, 0xAB, kSize);
    std::memset(high, 0xCD, kSize);
    free_block(high);
    free_block(low);
    free_block(nullptr);  // nothing to give back
    pass_quarantine();
    unsigned char* again = allocate_block(kSize);
    unsigned char* next = allocate_block(kSize);
    EXPECT_EQ(again, low);
    EXPECT_EQ(next, high);
    EXPECT_TRUE(zeroed(again, kSize));
    EXPECT_TRUE(zeroed(next, kSize));
    for (unsigned char* b : {run[0], again, next, run[3]}) free_block(b);
    for (unsigned char* b : aside) free_block(b);
}

// With AddressSanitizer a block just freed is not handed out again (a stale
// write into it is still reported); without, it is reused at once.
TEST(BlockArena, AFreedBlockWaitsInQuarantineUnderAddressSanitizer) {
    unsigned char* keep = allocate_block(kSize);  // its chunk stays
    unsigned char* block = allocate_block(kSize);
    free_block(block);
    unsigned char* next = allocate_block(kSize);
    if (block_quarantine_bytes() == 0) {
        EXPECT_EQ(next, block);
    } else {
        EXPECT_NE(next, block);
        EXPECT_GE(block_arena_usage().quarantined, 1u);
    }
    free_block(next);
    free_block(keep);
}

// ---- scenes grown and emptied ----

constexpr const char* kProbe = "HostProbeChange";  // a 4 KiB block

std::string bulk_scene(int containers) {
    std::string json = R"({ "scene": "Show/Bulk", "containers": [)";
    for (int i = 0; i < containers; ++i) {
        json += i ? "," : "";
        json += R"({ "name": "C)" + std::to_string(i) + R"(", "functions": [ { "plugin": "HostProbeChange" } ] })";
    }
    return json + "] }";
}

class BlockArenaScene : public test_support::StandInTest {
protected:
    void SetUp() override {
        test_support::loadProbes({kProbe});
        StandInTest::SetUp();
    }
};

enum class Emptying { UnloadScene, DeleteOldestFirst, DeleteNewestFirst };

// A scene of n containers, each with a plug-in of a 4 KiB block, grown and
// then emptied (unloaded, or its containers deleted one by one through the
// host function a plug-in calls) gives back the chunks it took: what stays
// is the same for a scene four times the size, and at most the chunk blocks
// are carved from and the chunks the quarantine's blocks hold.
TEST_F(BlockArenaScene, AnEmptiedSceneGivesItsChunksBack) {
    const std::size_t kept_at_most = kBlockChunkBytes * (1 + 1 + block_quarantine_bytes() / kBlockChunkBytes);
    for (Emptying how : {Emptying::UnloadScene, Emptying::DeleteOldestFirst, Emptying::DeleteNewestFirst}) {
        std::vector<std::size_t> kept;
        for (int n : {256, 1024}) {
            SCOPED_TRACE("emptying " + std::to_string(static_cast<int>(how)) + ", " + std::to_string(n) +
                         " containers");
            const BlockArenaUsage before = block_arena_usage();
            std::string error;
            const Id scene = h->load_scene_text(bulk_scene(n), &error);
            ASSERT_NE(scene, kestra::host::kNone) << error;
            const BlockArenaUsage grown = block_arena_usage();
            EXPECT_EQ(grown.blocks, before.blocks + static_cast<std::size_t>(n));
            EXPECT_GE(grown.chunk_bytes, static_cast<std::size_t>(n) * 4000);

            std::vector<Id> containers;
            for (int i = 0; i < n; ++i) containers.push_back(h->find_container(scene, "C" + std::to_string(i)));
            if (how == Emptying::DeleteNewestFirst) std::reverse(containers.begin(), containers.end());
            if (how == Emptying::UnloadScene) {
                h->unload_scene(scene);
            } else {
                for (Id c : containers) ASSERT_EQ(_api__container_delete(c), 1);
                h->unload_scene(scene);
            }
            const BlockArenaUsage after = block_arena_usage();
            EXPECT_EQ(after.blocks, before.blocks);
            EXPECT_LE(after.chunk_bytes, kept_at_most) << "of " << grown.chunk_bytes << " bytes grown to";
            kept.push_back(after.chunk_bytes);
        }
        EXPECT_LE(kept[1], kept[0] + kBlockChunkBytes) << "what stays grows with the scene";
    }
}

// ---- a plug-in's stale write, through kestra-host ----

std::string write_file(const std::string& name, const std::string& text) {
    const fs::path p = fs::current_path() / name;
    std::ofstream(p) << text;
    return p.string();
}

// A plug-in that kept its block's address writes into it after its instance
// was deleted and cleaned up, and after an instance of the same plug-in was
// made: under AddressSanitizer the host stops there with the report, since the
// freed block waits in quarantine instead of going to the new instance.
TEST(BlockArenaRun, AWriteIntoAFreedBlockIsReported) {
    if (block_quarantine_bytes() == 0) GTEST_SKIP() << "only a build with AddressSanitizer sees the write";
    const std::string scene = write_file("stale_write.json", R"({ "scene": "Show/Stale", "containers": [
        { "name": "Doomed", "functions": [ { "plugin": "HostProbeChange" } ] },
        { "name": "Remover", "functions": [ { "plugin": "HostProbeChange",
            "params": { "Change": "delete", "At": 2, "Target": "Doomed" } } ] },
        { "name": "Maker", "functions": [ { "plugin": "HostProbeChange",
            "params": { "Change": "create", "At": 2, "Target": "Home" } } ] },
        { "name": "Writer", "functions": [ { "plugin": "HostProbeChange",
            "params": { "Change": "scribble", "At": 3 } } ] },
        { "name": "Home" } ] })");
    const fontis_test::HostRun r = fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", scene, "--frames", "4", "--fps", "0", "--changes-only", "--plugins",
         fontis_test::moduleFolder("probes", {FONTIS_PROBE_DIR "/HostProbeChange.so"})});
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[frame 2] console: HostProbeChange FRAME"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("AddressSanitizer: use-after-poison"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("stopped after frame 4"), std::string::npos) << r.output;
}

}  // namespace
