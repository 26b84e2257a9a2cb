// Pool assignment throughput: one statement of the pool command language per
// iteration, run on a pool whose target field has a bound handler, beside a
// baseline that splits the same text at ';' and '=' and stores it into a
// std::unordered_map. The summary gives pool time / baseline time per shape.
//
// Each shape alternates between two texts that differ only in the value, so
// every statement really changes the field (and the map entry).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bench_summary.h"
#include "counting_handler.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"

namespace {

struct Shape {
    const char* name;
    const char* texts[2];
    int element;  // of the target field
};

const Shape kShapes[] = {
    {"simple", {"score=3;", "score=4;"}, 0},
    {"indexed", {"x[2]=5;", "x[2]=6;"}, 2},
    {"nested_typed", {"league/teams[2]/score=3;", "league/teams[2]/score=4;"}, 0},
    {"nested_plain", {"league/teams[2]/score=3;", "league/teams[2]/score=4;"}, 0},
};

using bench::CountingHandler;

// Object types for the typed nested shape, read once from a file of our own.
void readTypes() {
    static bool done = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("fontis-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "types.ft";
        std::ofstream(file) << "Team = { string name; string score=0; };\nLeague = { Team teams[4]; };\n";
        setenv("FT_OBJECTS_FILE", file.c_str(), 1);
        FeedObject::init();
        std::filesystem::remove_all(folder);
        return true;
    }();
    (void)done;
}

// A pool holding the target field of the shape; returns the field.
DataField* buildPool(Fontis& pool, int shape) {
    switch (shape) {
        case 0:
            return pool.getField("string:score", 0, 1);
        case 1: {
            DataField* x = pool.getField("string:x", 0, 1);
            x->setSize(4);
            return x;
        }
        case 2:
            return pool.getField("League:league/teams[2]/score", 0, 1);
        default: {
            // Plain nodes: an untyped array whose element 2 holds a plain value.
            auto* teams = new FeedArray("teams");
            pool.getField("node:league", 0, 1);
            static_cast<DataNode*>(pool.getField("league", 0, 0))->addField(teams, -1);
            teams->setSize(4);
            return pool.getField("league/teams[2]/string:score", 0, 1);
        }
    }
}

void BM_Pool(benchmark::State& state) {
    readTypes();
    const Shape& shape = kShapes[state.range(0)];
    Fontis pool("Fontis");
    DataField* field = buildPool(pool, static_cast<int>(state.range(0)));
    if (!field) {
        state.SkipWithError("target field could not be made");
        return;
    }
    CountingHandler handler;
    field->registerHandler(&handler);
    handler.count = 0;  // a field with a value delivers it on registration
    long n = 0;
    for (auto _ : state) pool.parseCommand(shape.texts[n++ & 1], 0);
    // The field holds the last value written, and the handler heard every write.
    const std::string last = shape.texts[(n - 1) & 1];
    const std::size_t eq = last.find('=');
    const std::string* value = field->getData(shape.element);
    if (handler.count != n || !value || *value != last.substr(eq + 1, last.size() - eq - 2))
        state.SkipWithError("the pool did not store every statement");
    state.SetLabel(shape.name);
    state.SetItemsProcessed(n);
    field->DataField::unregisterHandler(&handler);
    pool.deleteChildren();
}

// Splits "a=b;c=d;" into pairs and stores them, as a minimal parser would.
void storeStatements(std::unordered_map<std::string, std::string>& map, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view statement = text.substr(0, end);
        const std::size_t eq = statement.find('=');
        if (eq != std::string_view::npos) map[std::string(statement.substr(0, eq))] = statement.substr(eq + 1);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void BM_Map(benchmark::State& state) {
    const Shape& shape = kShapes[state.range(0)];
    std::unordered_map<std::string, std::string> map;
    long n = 0;
    for (auto _ : state) {
        storeStatements(map, shape.texts[n++ & 1]);
        benchmark::DoNotOptimize(map);
    }
    state.SetLabel(shape.name);
    state.SetItemsProcessed(n);
}

constexpr int kShapeCount = sizeof kShapes / sizeof kShapes[0];

void shapes(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < kShapeCount; ++i) b->Arg(i);
}

BENCHMARK(BM_Pool)->Apply(shapes);
BENCHMARK(BM_Map)->Apply(shapes);

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf("Pool assignment vs unordered_map baseline (same texts, same run):\n");
    for (int i = 0; i < kShapeCount; ++i) {
        const auto* pool = reporter.find("BM_Pool/" + std::to_string(i));
        const auto* map = reporter.find("BM_Map/" + std::to_string(i));
        if (!pool || !map) continue;
        std::printf("  %-13s pool %8.1f ns  map %6.1f ns  ratio %5.1fx  (%.2f M statements/s)\n", kShapes[i].name,
                    pool->nsPerIteration, map->nsPerIteration, pool->nsPerIteration / map->nsPerIteration,
                    1e3 / pool->nsPerIteration);
    }
    return 0;
}
