// Frame overhead of idle handler instances: one scene in the stand-in host
// with N containers, each with a text geometry and one instance bound to a
// pool field of its own that never changes; one iteration is one frame.
//
// Three kinds of scene: containers without instances (the host's own walk),
// instances of BenchIdle (a handler that does nothing: the frame's cost) and
// instances of FeedText. Beside them a floor: a loop calling N function
// pointers with the per-frame entry point's signature on N separate blocks.
// The summary gives the cost per instance and frame above the bare walk and
// the ratio to the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_summary.h"
#include "kestra/stand_in.h"
#include "quiet_host.h"

namespace {

using kestra::host::Id;
using kestra::host::StandIn;

const char* const kKinds[] = {"containers only", "BenchIdle", "FeedText"};
const char* const kPlugins[] = {nullptr, BENCH_PLUGIN_DIR "/BenchIdle.so", FONTIS_PLUGIN_DIR "/FeedText.so"};
constexpr int kKindCount = 3;
const int kCounts[] = {100, 1000, 10000};

StandIn& host() { return bench::quietHost(); }

// Loads the kind's module once; false when it is not built.
bool loadKind(int kind, std::string* error) {
    static bool loaded[kKindCount] = {true, false, false};
    if (loaded[kind]) return true;
    if (!std::filesystem::exists(kPlugins[kind])) {
        *error = std::string(kPlugins[kind]) + " is not built";
        return false;
    }
    loaded[kind] = host().load_plugin(kPlugins[kind], error);
    return loaded[kind];
}

void BM_Frame(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    std::string error;
    if (!loadKind(kind, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    StandIn& h = host();
    const Id scene = h.create_scene("Bench/Frame");
    const Id root = h.add_container(scene, "Root");
    for (int i = 0; i < count; ++i) {
        const Id c = h.add_container(root, "T" + std::to_string(i));
        h.set_geometry(c, "TEXT");
        if (kind == 0) continue;
        const Id f = h.add_function(c, kKinds[kind]);
        if (!h.set_param(f, "FieldName", "t" + std::to_string(i), &error)) {
            state.SkipWithError(("FieldName: " + error).c_str());
            h.unload_scene(scene);
            return;
        }
    }
    h.load(scene);
    h.run_frames(1);  // the first frame may still bind
    h.clear_logs();
    h.clear_console();

    for (auto _ : state) h.run_frames(1);

    state.SetLabel(kKinds[kind]);
    state.counters["instances"] = kind == 0 ? 0 : count;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    h.unload_scene(scene);
    h.clear_logs();
    h.clear_console();
}

void cases(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < kKindCount; ++kind)
        for (int n : kCounts) b->Args({kind, n});
}

BENCHMARK(BM_Frame)->Apply(cases)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: what calling N entry points costs at the very least.
__attribute__((noinline)) void idleEntry(void* block) { benchmark::DoNotOptimize(block); }

void BM_Floor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    std::vector<void (*)(void*)> entries;
    void (*volatile entry)(void*) = idleEntry;  // not foldable into a direct call
    for (int i = 0; i < count; ++i) {
        blocks.push_back(std::make_unique<unsigned char[]>(256));
        entries.push_back(static_cast<void (*)(void*)>(entry));
    }
    for (auto _ : state)
        for (int i = 0; i < count; ++i) entries[i](blocks[i].get());
    state.SetLabel("function pointers");
}

BENCHMARK(BM_Floor)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf(
        "Frame time with N idle instances (one frame per iteration, CPU time), and the cost per instance\n"
        "above the same scene without instances:\n");
    for (int n : kCounts) {
        const auto* bare = reporter.find("BM_Frame/0/" + std::to_string(n));
        const auto* floor = reporter.find("BM_Floor/" + std::to_string(n));
        for (int kind = 0; kind < kKindCount; ++kind) {
            const auto* f = reporter.find("BM_Frame/" + std::to_string(kind) + "/" + std::to_string(n));
            if (!f) continue;
            std::printf("  N=%-6d %-16s %10.1f us/frame", n, kKinds[kind], f->cpuNsPerIteration / 1e3);
            if (kind != 0 && bare)
                std::printf("  %7.1f ns per instance", (f->cpuNsPerIteration - bare->cpuNsPerIteration) / n);
            if (kind != 0 && floor) std::printf("  %6.1fx the floor", f->cpuNsPerIteration / floor->cpuNsPerIteration);
            std::printf("\n");
        }
        if (floor) std::printf("  N=%-6d %-16s %10.2f us/frame\n", n, "floor", floor->cpuNsPerIteration / 1e3);
    }
    return 0;
}
