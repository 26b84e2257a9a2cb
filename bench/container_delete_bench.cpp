// Deleting many containers in the stand-in host, beside creating them.
//
// Three ways a scene loses N containers: a parent with N children deleted at
// once, the N children deleted one by one in the order they were made, and a
// scene of N top-level containers unloaded. Each iteration builds the
// containers (timing paused) and deletes them; beside it the same N
// containers only created, the floor. Deletion that is linear keeps its cost
// per container about flat from 1,000 to 10,000; a sibling search per
// deletion makes it grow tenfold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_summary.h"
#include "kestra/stand_in.h"
#include "quiet_host.h"

namespace {

using kestra::host::Id;
using kestra::host::StandIn;

const int kCounts[] = {1000, 10000};
const char* const kWays[] = {"create only", "delete parent", "delete each", "unload scene"};
constexpr int kWayCount = 4;

StandIn& host() { return bench::quietHost(); }

std::vector<Id> makeChildren(StandIn& h, Id parent, int count) {
    std::vector<Id> made;
    made.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Id c = h.add_container(parent, "C" + std::to_string(i));
        h.set_geometry(c, "TEXT");
        made.push_back(c);
    }
    return made;
}

void BM_Containers(benchmark::State& state) {
    const int way = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    StandIn& h = host();
    for (auto _ : state) {
        if (way == 0) {
            // The floor: making the containers is what deleting them undoes.
            const Id scene = h.create_scene("Bench/Create");
            makeChildren(h, h.add_container(scene, "Root"), count);
            state.PauseTiming();
            h.unload_scene(scene);
            state.ResumeTiming();
            continue;
        }
        state.PauseTiming();
        const Id scene = h.create_scene("Bench/Delete");
        const Id root = way == 3 ? scene : h.add_container(scene, "Root");
        const std::vector<Id> made = makeChildren(h, root, count);
        state.ResumeTiming();
        if (way == 1) h.delete_container(root);
        if (way == 2)
            for (Id c : made) h.delete_container(c);
        h.unload_scene(scene);
    }
    state.SetLabel(kWays[way]);
    h.clear_logs();
    h.clear_console();
}

void cases(benchmark::internal::Benchmark* b) {
    for (int way = 0; way < kWayCount; ++way)
        for (int n : kCounts) b->Args({way, n});
}

BENCHMARK(BM_Containers)->Apply(cases)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf("Deleting N containers (CPU time), per container, and the ratio to creating the same N:\n");
    for (int n : kCounts) {
        const auto* create = reporter.find("BM_Containers/0/" + std::to_string(n));
        for (int way = 1; way < kWayCount; ++way) {
            const auto* f = reporter.find("BM_Containers/" + std::to_string(way) + "/" + std::to_string(n));
            if (!f || !create) continue;
            std::printf("  N=%-6d %-14s %9.2f ms  %7.0f ns per container  %6.2fx creating\n", n, kWays[way],
                        f->cpuNsPerIteration / 1e6, f->cpuNsPerIteration / n,
                        f->cpuNsPerIteration / create->cpuNsPerIteration);
        }
    }
    return 0;
}
