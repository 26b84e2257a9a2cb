// The reader's own SQLite instr and replace beside SQLite's, on the same
// texts in the same iterations (load on the machine falls on both): the time
// per byte at 1, 4 and 16 MiB, which stays flat when a search grows with the
// texts' lengths alone, and the ratio to SQLite's own.
//
// The texts: words (a search that finds nothing, a replace of a common
// word), a two-byte character repeated with a needle of 500 of them and a
// letter, one letter repeated with a needle of 999 of them and another
// letter (SQLite's own compares the needle again at every place: its time
// per byte grows with the needle), the letter and a run of continuation bytes
// with a needle of half the run (the input that made the reader's earlier
// instr search again inside every character), and a replace of every byte.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_summary.h"
#include "odbc/SqliteStoppableFunctions.h"

namespace {

// A text of `bytes` bytes of lowercase words (and a few two-byte letters),
// none of them "zebra".
std::string words(std::size_t bytes) {
    static const char* const kWords[] = {"the",  "score",        "of",   "caf\xc3\xa9", "match", "and",   "league",
                                         "goal", "na\xc3\xafve", "team", "second",      "half",  "table", "points"};
    std::string text;
    std::uint32_t seed = 12345;
    while (text.size() < bytes) {
        seed = seed * 1103515245 + 12345;
        text += kWords[(seed >> 16) % std::size(kWords)];
        text += ' ';
    }
    text.resize(bytes);
    return text;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

struct Shape {
    const char* name;
    const char* sql;
    std::string (*haystack)(std::size_t bytes);
    std::string (*needle)(std::size_t bytes);
};

const Shape kShapes[] = {
    {"instr, words, no match", "SELECT instr(?1, ?2)", words, [](std::size_t) { return std::string("zebra"); }},
    {"instr, two-byte letters", "SELECT instr(?1, ?2)",
     [](std::size_t bytes) { return repeated("\xc3\xa9", bytes / 2 - 1) + "x"; },
     [](std::size_t) { return repeated("\xc3\xa9", 500) + "x"; }},
    {"instr, one letter", "SELECT instr(?1, ?2)", [](std::size_t bytes) { return std::string(bytes, 'a'); },
     [](std::size_t) { return std::string(999, 'a') + "b"; }},
    {"instr, continuation bytes", "SELECT instr(?1, ?2)",
     [](std::size_t bytes) { return "a" + std::string(bytes - 1, '\x80'); },
     [](std::size_t bytes) { return std::string(bytes / 2, '\x80'); }},
    {"replace, words", "SELECT length(replace(?1, ?2, 'THE'))", words, [](std::size_t) { return std::string("the"); }},
    {"replace, every byte", "SELECT length(replace(?1, ?2, 'bc'))",
     [](std::size_t bytes) { return std::string(bytes, 'a'); }, [](std::size_t) { return std::string("a"); }},
};
constexpr int kShapeCount = static_cast<int>(std::size(kShapes));
const int kMiBs[] = {1, 4, 16};

sqlite3* opened() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
    return db;
}

// The connection with the reader's functions, and one with SQLite's own.
sqlite3* readerDb() {
    static sqlite3* db = [] {
        sqlite3* d = opened();
        static feedreader::odbc::StoppableFunctions functions(d, {});
        if (!functions.installed()) std::abort();
        return d;
    }();
    return db;
}
sqlite3* sqliteDb() {
    static sqlite3* db = opened();
    return db;
}

// One call; its answer as text, so that both can be compared.
std::string call(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_ROW) std::abort();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    std::string answer = text ? text : "";
    sqlite3_reset(statement);
    return answer;
}

sqlite3_stmt* prepared(sqlite3* db, const Shape& shape, const std::string& haystack, const std::string& needle) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, shape.sql, -1, &statement, nullptr) != SQLITE_OK) std::abort();
    sqlite3_bind_text64(statement, 1, haystack.data(), haystack.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(statement, 2, needle.data(), needle.size(), SQLITE_STATIC, SQLITE_UTF8);
    return statement;
}

void BM_Functions(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Shape& shape = kShapes[state.range(0)];
    const std::size_t bytes = static_cast<std::size_t>(state.range(1)) << 20;
    const std::string haystack = shape.haystack(bytes), needle = shape.needle(bytes);
    sqlite3_stmt* own = prepared(readerDb(), shape, haystack, needle);
    sqlite3_stmt* theirs = prepared(sqliteDb(), shape, haystack, needle);
    if (call(own) != call(theirs)) {
        state.SkipWithError("the answers differ");
        return;
    }
    double ownNs = 0, theirNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(call(own));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(call(theirs));
        const auto t2 = Clock::now();
        ownNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        theirNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    sqlite3_finalize(own);
    sqlite3_finalize(theirs);
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(bytes);
    state.counters["reader_ns_per_byte"] = ownNs / n;
    state.counters["sqlite_ns_per_byte"] = theirNs / n;
    state.counters["ratio"] = theirNs > 0 ? ownNs / theirNs : 0;
    state.SetLabel(shape.name);
}

void cases(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < kShapeCount; ++shape)
        for (int mib : kMiBs) b->Args({shape, mib});
}

BENCHMARK(BM_Functions)->Apply(cases)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf(
        "ns per byte at 1 / 4 / 16 MiB (flat: linear), the reader's and SQLite's, and the reader's time "
        "over SQLite's at 16 MiB:\n");
    for (int shape = 0; shape < kShapeCount; ++shape) {
        double reader[3] = {}, sqlite[3] = {}, ratio = 0;
        bool all = true;
        for (int i = 0; i < 3; ++i) {
            const auto* f = reporter.find("BM_Functions/" + std::to_string(shape) + "/" + std::to_string(kMiBs[i]));
            if (!f) {
                all = false;
                break;
            }
            reader[i] = f->counters.at("reader_ns_per_byte");
            sqlite[i] = f->counters.at("sqlite_ns_per_byte");
            ratio = f->counters.at("ratio");
        }
        if (!all) continue;
        std::printf("  %-26s reader %6.3f / %6.3f / %6.3f  SQLite %8.3f / %8.3f / %8.3f  ratio %7.3fx\n",
                    kShapes[shape].name, reader[0], reader[1], reader[2], sqlite[0], sqlite[1], sqlite[2], ratio);
    }
    return 0;
}
