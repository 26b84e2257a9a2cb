// A frame of kestra-host run beside a frame of the host library: one scene
// with N containers, each with a text geometry and one idle handler instance
// (BenchIdle) bound to a pool field of its own; one iteration is one frame.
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

namespace {

using kestra::host::Id;
using kestra::host::ScenePrinter;
using kestra::host::StandIn;

const int kCounts[] = {1000, 10000};

// Swallows what the printer writes.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

StandIn& host() {
    static StandIn& h = []() -> StandIn& {
        StandIn& s = StandIn::get();
        s.record_calls(false);  // the call log is a test aid; it would grow with every frame
        s.set_echo(false);
        std::string error;
        if (!s.load_plugin(BENCH_PLUGIN_DIR "/BenchIdle.so", &error)) std::fprintf(stderr, "%s\n", error.c_str());
        return s;
    }();
    return h;
}

// A loaded scene of count idle instances after its first frame; -1 on failure.
Id idle_scene(int count, std::string* error) {
    StandIn& h = host();
    const Id scene = h.create_scene("Bench/Printer");
    const Id root = h.add_container(scene, "Root");
    for (int i = 0; i < count; ++i) {
        const Id c = h.add_container(root, "T" + std::to_string(i));
        h.set_geometry(c, "TEXT");
        const Id f = h.add_function(c, "BenchIdle");
        if (!h.set_param(f, "FieldName", "t" + std::to_string(i), error)) {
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
    const int count = static_cast<int>(state.range(0));
    std::string error;
    if (!host().plugin("BenchIdle")) {
        state.SkipWithError(BENCH_PLUGIN_DIR "/BenchIdle.so is not built");
        return;
    }
    const Id scene = idle_scene(count, &error);
    if (scene == kestra::host::kNone) {
        state.SkipWithError(("FieldName: " + error).c_str());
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
    state.counters["instances"] = count;
    h.unload_scene(scene);
    h.clear_logs();
    h.clear_console();
}

void BM_LibraryFrame(benchmark::State& state) { run(state, 0); }
void BM_ProgramFrame(benchmark::State& state) { run(state, 1); }
void BM_ComparingFrame(benchmark::State& state) { run(state, 2); }

void counts(benchmark::internal::Benchmark* b) {
    for (int n : kCounts) b->Arg(n);
}

BENCHMARK(BM_LibraryFrame)->Apply(counts)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ProgramFrame)->Apply(counts)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ComparingFrame)->Apply(counts)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf("A frame of kestra-host run as a multiple of the host library's frame (goal: at most 2):\n");
    for (int n : kCounts) {
        const std::string arg = "/" + std::to_string(n);
        const auto* library = reporter.find("BM_LibraryFrame" + arg);
        if (!library || library->nsPerIteration <= 0) continue;
        for (const char* name : {"BM_ProgramFrame", "BM_ComparingFrame"}) {
            const auto* f = reporter.find(name + arg);
            if (!f) continue;
            std::printf("  N=%-6d %-18s %10.1f us/frame  %6.2f x the library's %.1f us\n", n, name + 3,
                        f->nsPerIteration / 1e3, f->nsPerIteration / library->nsPerIteration,
                        library->nsPerIteration / 1e3);
        }
    }
    return 0;
}
