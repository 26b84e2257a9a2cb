// Pool assignment throughput: one statement of the pool command language per
// iteration, run on a pool whose target field has a bound handler, beside a
// baseline that splits the same text at ';' and '=' and stores it into a
// std::unordered_map. The summary gives pool time / baseline time per shape.
//
// Each shape alternates between two texts that differ only in the value, so
// every statement really changes the field (and the map entry).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench_summary.h"
#include "counting_handler.h"
#include "fontis/FeedArray.h"
#include "fontis/FeedObject.h"
#include "fontis/Fontis.h"

#ifdef FONTIS_BENCH_LIBLO
#include <lo/lo.h>
#endif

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

// ---- distinct fields ----
// A pool of `fields` plain values f0, f1, ...; 1,000 of them, spread evenly,
// carry a bound handler each, and the statements cycle over those 1,000
// ("f<k>=1;" and "f<k>=2;" by turns, so every statement changes its field).
constexpr int kBound = 1000;

std::vector<std::string> distinctTexts(int fields) {
    std::vector<std::string> texts;
    const int stride = fields / kBound;
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < kBound; ++k)
            texts.push_back("f" + std::to_string(k * stride) + "=" + std::to_string(round + 1) + ";");
    return texts;
}

void BM_PoolDistinct(benchmark::State& state) {
    const int fields = static_cast<int>(state.range(0));
    Fontis pool("Fontis");
    std::string name;
    for (int i = 0; i < fields; ++i) {
        name = "string:f" + std::to_string(i);
        pool.getField(name.c_str(), 0, 1);
    }
    const std::vector<std::string> texts = distinctTexts(fields);
    std::vector<CountingHandler> handlers(kBound);
    std::vector<DataField*> bound;
    for (int k = 0; k < kBound; ++k) {
        name = "f" + std::to_string(k * (fields / kBound));
        DataField* f = pool.getField(name.c_str(), 0, 0);
        if (!f) {
            state.SkipWithError("field could not be made");
            return;
        }
        f->registerHandler(&handlers[k]);
        handlers[k].count = 0;
        bound.push_back(f);
    }
    const std::size_t cycle = texts.size();
    std::size_t n = 0;
    for (auto _ : state) {
        pool.parseCommand(texts[n % cycle].c_str(), 0);
        ++n;
    }
    long heard = 0;
    for (const CountingHandler& h : handlers) heard += h.count;
    if (heard != static_cast<long>(n)) state.SkipWithError("a handler missed a statement");
    state.SetLabel(std::to_string(fields) + " fields");
    state.SetItemsProcessed(static_cast<int64_t>(n));
    for (int k = 0; k < kBound; ++k) bound[k]->DataField::unregisterHandler(&handlers[k]);
    pool.deleteChildren();
}

void BM_MapDistinct(benchmark::State& state) {
    const std::vector<std::string> texts = distinctTexts(kBound);
    std::unordered_map<std::string, std::string> map;
    for (const std::string& t : texts) storeStatements(map, t);
    const std::size_t cycle = texts.size();
    std::size_t n = 0;
    for (auto _ : state) {
        storeStatements(map, texts[n % cycle]);
        benchmark::DoNotOptimize(map);
        ++n;
    }
    state.SetLabel("1000 keys");
    state.SetItemsProcessed(static_cast<int64_t>(n));
}

BENCHMARK(BM_PoolDistinct)->Arg(1000)->Arg(100000)->Arg(600000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MapDistinct);

#ifdef FONTIS_BENCH_LIBLO
// ---- the peer: an OSC server library dispatching the same updates ----
// 1,000 methods "/f<k>" taking one string, each counting its calls; the
// messages ("/f<k>" with "1" or "2") are serialised beforehand and handed to
// the library's dispatcher as if they had just arrived. The server listens on
// a Unix socket of its own (never read): only the dispatch is timed.
int countOsc(const char*, const char*, lo_arg**, int, lo_message, void* user) {
    ++*static_cast<long*>(user);
    return 0;
}

void BM_OscDispatch(benchmark::State& state) {
    const std::string socketPath =
        (std::filesystem::temp_directory_path() / ("fontis-bench-osc-" + std::to_string(getpid()))).string();
    lo_server server = lo_server_new_with_proto(socketPath.c_str(), LO_UNIX, nullptr);
    if (!server) {
        state.SkipWithError("no OSC server");
        return;
    }
    std::vector<long> counts(kBound, 0);
    std::vector<std::vector<char>> messages;
    for (int k = 0; k < kBound; ++k) {
        const std::string path = "/f" + std::to_string(k);
        lo_server_add_method(server, path.c_str(), "s", countOsc, &counts[k]);
    }
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < kBound; ++k) {
            const std::string path = "/f" + std::to_string(k);
            lo_message m = lo_message_new();
            lo_message_add_string(m, round == 0 ? "1" : "2");
            std::size_t size = lo_message_length(m, path.c_str());
            std::vector<char> bytes(size);
            lo_message_serialise(m, path.c_str(), bytes.data(), &size);
            lo_message_free(m);
            messages.push_back(std::move(bytes));
        }
    std::vector<std::vector<char>> work = messages;  // the library may work in place
    const std::size_t cycle = messages.size();
    std::size_t n = 0;
    for (auto _ : state) {
        std::vector<char>& m = work[n % cycle];
        lo_server_dispatch_data(server, m.data(), m.size());
        ++n;
    }
    long heard = 0;
    for (long c : counts) heard += c;
    if (heard != static_cast<long>(n)) state.SkipWithError("a method missed a message");
    state.SetLabel("1000 methods");
    state.SetItemsProcessed(static_cast<int64_t>(n));
    lo_server_free(server);
    std::filesystem::remove(socketPath);
}

BENCHMARK(BM_OscDispatch);
#endif

// ---- memory per field ----
// Heap bytes per text run on a fresh pool (after `first`, when given), from the
// allocator's own count before and after.
double heapBytesPerText(const std::vector<std::string>& texts, const char* first) {
    auto* pool = new Fontis("Fontis");
    if (first) pool->parseCommand(first, 0);
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    for (const std::string& t : texts) pool->parseCommand(t.c_str(), 0);
    const std::size_t after = mallinfo2().uordblks;
    pool->deleteChildren();
    delete pool;
    return static_cast<double>(after - before) / static_cast<double>(texts.size());
}

// Heap bytes per plain value field made as the network makes them
// ("string:n<k>=v").
void BM_MemoryPerField(benchmark::State& state) {
    const int fields = static_cast<int>(state.range(0));
    std::vector<std::string> texts;
    for (int i = 0; i < fields; ++i) texts.push_back("string:n" + std::to_string(i) + "=v");
    double perField = 0;
    for (auto _ : state) perField = heapBytesPerText(texts, nullptr);
    state.counters["bytes_per_field"] = perField;
    state.SetLabel(std::to_string(fields) + " fields");
}

BENCHMARK(BM_MemoryPerField)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap bytes per row of an untyped keyed table made as the network makes them
// ("t[<key>]={{}}"), each under a key of its own of 480 bytes: what the pools'
// bound charges such a row (968 bytes) must be at least this.
void BM_MemoryPerRow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    std::vector<std::string> texts;
    for (int i = 0; i < rows; ++i) {
        std::string key = std::to_string(i) + "-";
        key.resize(480, 'k');
        texts.push_back("t[" + key + "]={{}}");
    }
    double perRow = 0;
    for (auto _ : state) perRow = heapBytesPerText(texts, "DataHashTable:t:[first]={{}}");
    state.counters["bytes_per_row"] = perRow;
    state.SetLabel(std::to_string(rows) + " rows");
}

BENCHMARK(BM_MemoryPerRow)->Arg(9999)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    std::printf("Pool assignment vs unordered_map baseline (same texts, same run, CPU time):\n");
    for (int i = 0; i < kShapeCount; ++i) {
        const auto* pool = reporter.find("BM_Pool/" + std::to_string(i));
        const auto* map = reporter.find("BM_Map/" + std::to_string(i));
        if (!pool || !map) continue;
        std::printf("  %-13s pool %8.1f ns  map %6.1f ns  ratio %5.1fx  (%.2f M statements/s)%s\n", kShapes[i].name,
                    pool->cpuNsPerIteration, map->cpuNsPerIteration, pool->cpuNsPerIteration / map->cpuNsPerIteration,
                    1e3 / pool->cpuNsPerIteration, i == 2 ? "  goal <= 3x" : "");
    }
    const auto* map = reporter.find("BM_MapDistinct");
    const auto* first = reporter.find("BM_PoolDistinct/1000");
    for (int fields : {1000, 100000, 600000}) {
        const auto* pool = reporter.find("BM_PoolDistinct/" + std::to_string(fields));
        if (!pool || !map || !first) continue;
        std::printf("  %7d fields, 1000 bound  pool %8.1f ns  map %6.1f ns  ratio %5.1fx  growth from 1000: %.2fx%s\n",
                    fields, pool->cpuNsPerIteration, map->cpuNsPerIteration,
                    pool->cpuNsPerIteration / map->cpuNsPerIteration,
                    pool->cpuNsPerIteration / first->cpuNsPerIteration, fields == 1000 ? "  goal <= 2x" : "");
    }
    if (const auto* osc = reporter.find("BM_OscDispatch"); osc && first)
        std::printf(
            "  OSC peer (liblo), 1000 methods  %8.1f ns per update; pool updates/s / peer's: %.2fx  goal >= 2x\n",
            osc->cpuNsPerIteration, osc->cpuNsPerIteration / first->cpuNsPerIteration);
    else
        std::printf("  OSC peer: not run (needs liblo-dev at build time)\n");
    if (const auto* memory = reporter.find("BM_MemoryPerField/100000"))
        std::printf("Memory per plain value field (string:n<k>=v): %.0f bytes\n",
                    memory->counters.at("bytes_per_field"));
    if (const auto* memory = reporter.find("BM_MemoryPerRow/9999"))
        std::printf("Memory per keyed-table row under a 480-byte key: %.0f bytes (charged 968)\n",
                    memory->counters.at("bytes_per_row"));
    return 0;
}
