// A frame of kestra-host run beside a frame of the host library: one scene
// with N containers, each with a text geometry and one idle handler instance
// bound to a pool field of its own; one iteration is one frame. Two kinds of
// instance: BenchIdle (a handler that does nothing and registers no
// parameters of its own) and FeedText (the text plug-in, with ten texts and
// a dozen numbers in its block).
//
//   BM_LibraryFrame     the frame loop alone (StandIn::run_frames)
//   BM_ProgramFrame     the frame loop and the change printer, as the program
//                       runs them (output thrown away)
//   BM_ComparingFrame   the same with a printer that lists and compares the
//                       whole scene every frame (how the program printed before)
//
// The summary gives the program's frame as a multiple of the library's frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench_summary.h"
#include "kestra/scene_printer.h"
#include "kestra/stand_in.h"
#include "quiet_host.h"

namespace {

using kestra::host::Id;
using kestra::host::ScenePrinter;
using kestra::host::StandIn;

const char* const kKinds[] = {"BenchIdle", "FeedText"};
const char* const kPlugins[] = {BENCH_PLUGIN_DIR "/BenchIdle.so", FONTIS_PLUGIN_DIR "/FeedText.so"};
constexpr int kKindCount = 2;
const int kCounts[] = {1000, 10000};

// Swallows what the printer writes.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

StandIn& host() { return bench::quietHost(); }

// Loads the kind's module once; false when it is not built.
bool loadKind(int kind, std::string* error) {
    static bool loaded[kKindCount] = {};
    if (loaded[kind]) return true;
    if (!std::filesystem::exists(kPlugins[kind])) {
        *error = std::string(kPlugins[kind]) + " is not built";
        return false;
    }
    loaded[kind] = host().load_plugin(kPlugins[kind], error);
    return loaded[kind];
}

// A loaded scene of count idle instances after its first frame; kNone on failure.
Id idle_scene(const char* plugin, int count, std::string* error) {
    StandIn& h = host();
    const Id scene = h.create_scene("Bench/Printer");
    const Id root = h.add_container(scene, "Root");
    for (int i = 0; i < count; ++i) {
        const Id c = h.add_container(root, "T" + std::to_string(i));
        h.set_geometry(c, "TEXT");
        const Id f = h.add_function(c, plugin);
        if (!h.set_param(f, "FieldName", "t" + std::to_string(i), error)) {
            *error = "FieldName: " + *error;
            h.unload_scene(scene);
            return kestra::host::kNone;
        }
    }
    h.load(scene);
    h.run_frames(1);  // the first frame may still bind
    return scene;
}

// mode 0: the library alone; 1: with the change printer; 2: with the comparing printer.
void run(benchmark::State& state, int mode) {
    const int kind = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    std::string error;
    if (!loadKind(kind, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Id scene = idle_scene(kKinds[kind], count, &error);
    if (scene == kestra::host::kNone) {
        state.SkipWithError(error.c_str());
        return;
    }
    StandIn& h = host();
    NullBuffer buffer;
    std::ostream out(&buffer);
    ScenePrinter printer(scene, out, {.changes_only = true, .compare_all = mode == 2});
    if (mode != 0) printer.start();
    h.clear_console();
    long frame = 0;
    for (auto _ : state) {
        h.run_frames(1);
        if (mode != 0) printer.frame(++frame);
    }
    state.SetLabel(kKinds[kind]);
    state.counters["instances"] = count;
    h.unload_scene(scene);
    h.clear_logs();
    h.clear_console();
}

void BM_LibraryFrame(benchmark::State& state) { run(state, 0); }
void BM_ProgramFrame(benchmark::State& state) { run(state, 1); }
void BM_ComparingFrame(benchmark::State& state) { run(state, 2); }

void cases(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < kKindCount; ++kind)
        for (int n : kCounts) b->Args({kind, n});
}

BENCHMARK(BM_LibraryFrame)->Apply(cases)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ProgramFrame)->Apply(cases)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ComparingFrame)->Apply(cases)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf("A frame of kestra-host run as a multiple of the host library's frame (goal: at most 2):\n");
    for (int kind = 0; kind < kKindCount; ++kind)
        for (int n : kCounts) {
            const std::string arg = "/" + std::to_string(kind) + "/" + std::to_string(n);
            const auto* library = reporter.find("BM_LibraryFrame" + arg);
            if (!library || library->nsPerIteration <= 0) continue;
            for (const char* name : {"BM_ProgramFrame", "BM_ComparingFrame"}) {
                const auto* f = reporter.find(name + arg);
                if (!f) continue;
                std::printf("  %-9s N=%-6d %-14s %10.1f us/frame  %6.2f x the library's %.1f us\n", kKinds[kind], n,
                            name + 3, f->nsPerIteration / 1e3, f->nsPerIteration / library->nsPerIteration,
                            library->nsPerIteration / 1e3);
            }
        }
    return 0;
}
