// The JSON reader's whole answer (parse, path search, pool text in table
// mode) beside simdjson's bare DOM parse and walk of the same large
// feed-like document, and their ratio from one run; and the whole read of
// that document from a file as the worker runs it, in the reader's helper
// process beside in this process.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "common/CommandText.h"
#include "json/JsonReader.h"
#include "plugin/ReaderWorker.h"

namespace {

// About 14.6 MB: a feed of 40000 stories with strings (escapes and UTF-8),
// integers, doubles, booleans, nulls, nested objects and arrays.
const std::string& document() {
    static const std::string doc = [] {
        std::string d = "{\"meta\":{\"source\":\"bench\",\"generated\":1700000000},\"items\":[";
        for (int i = 0; i < 40000; ++i) {
            if (i) d += ',';
            d += "{\"id\":\"s" + std::to_string(i) + "\",\"title\":\"Story number " + std::to_string(i) +
                 " \\\"quoted\\\" caf\xc3\xa9 \\u00e9t\\u00e9\",\"score\":" + std::to_string(i % 97) +
                 ",\"ratio\":" + std::to_string(i * 0.37) + ",\"live\":" + (i % 2 ? "true" : "false") +
                 ",\"note\":null,\"tags\":[\"a\",\"b\",\"c\"],\"geo\":{\"lat\":" + std::to_string(48.1 + i * 1e-5) +
                 ",\"lon\":" + std::to_string(11.5 - i * 1e-5) + "},\"body\":\"" + std::string(180, 'x') + "\"}";
        }
        d += "]}";
        return d;
    }();
    return doc;
}

// The reader's whole answer, as JSONHandler::read gives it after the load
// (its document, with the parser's memory, kept from read to read).
std::size_t readerAnswer() {
    static const feedreader::ReaderOptions o = [] {
        feedreader::ReaderOptions r;
        r.XPATH = "items";
        r.KEY = "id";
        r.TABLE = "T";
        r.TGT_MODE = 0;
        r.NUM_ROWS = feedreader::kAllRows;
        return r;
    }();
    static feedreader::JsonDocument doc;
    std::string answer, error;
    feedreader::parseDocument(document(), doc, error);
    feedreader::writeAnswer(doc, o, answer, error);
    doc.clear();
    return answer.size();
}

std::size_t visit(simdjson::dom::element e) {
    std::size_t n = 1;
    if (e.is_array())
        for (auto c : e.get_array()) n += visit(c);
    else if (e.is_object())
        for (auto field : e.get_object()) n += visit(field.value);
    return n;
}

// simdjson's DOM parse and a visit of every value, its parser kept warm.
std::size_t simdjsonParseAndWalk() {
    static simdjson::dom::parser parser;
    static const simdjson::padded_string padded(document());
    simdjson::dom::element root = parser.parse(padded);
    return visit(root);
}

// One untimed run first: a parser's first use takes its memory fresh.
void SimdjsonDomParseAndVisit(benchmark::State& state) {
    simdjsonParseAndWalk();
    for (auto _ : state) benchmark::DoNotOptimize(simdjsonParseAndWalk());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(SimdjsonDomParseAndVisit)->Unit(benchmark::kMillisecond);

void ReaderAnswerTableMode(benchmark::State& state) {
    readerAnswer();
    for (auto _ : state) benchmark::DoNotOptimize(readerAnswer());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(ReaderAnswerTableMode)->Unit(benchmark::kMillisecond);

// Both in turn in every iteration, so that load on the machine falls on both:
// `ratio` is the reader's time over simdjson's (the goal is 3 or less).
void ReaderAnswerOverSimdjson(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double reader = 0, bare = 0;
    simdjsonParseAndWalk();
    readerAnswer();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(simdjsonParseAndWalk());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(readerAnswer());
        const auto t2 = Clock::now();
        bare += std::chrono::duration<double, std::milli>(t1 - t0).count();
        reader += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["reader_ms"] = reader / n;
    state.counters["simdjson_ms"] = bare / n;
    state.counters["ratio"] = bare > 0 ? reader / bare : 0;
}
BENCHMARK(ReaderAnswerOverSimdjson)->Unit(benchmark::kMillisecond);

// The worker's whole read of the document from a file (the command, the
// load, the answer, the log at level 0), in the reader's helper process and
// in this process, in turn in every iteration: `ratio` is the helper's time
// over this process's, of the medians (the goal is 1.1 or less), which load
// on the machine moves less than the means; `ratio_fastest` that of the
// fastest reads.
void ReadInHelperOverInProcess(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::ofstream("bench_feed.json", std::ios::binary) << document();
    feedreader::CommandInputs in;
    in.queryMode = 3;
    in.filename = "bench_feed.json";
    in.xpath = "items";
    in.key = "id";
    in.table = "T";
    in.logLevel = 0;
    const std::string command = feedreader::buildCommandText(in);
    feedreader::WorkerConfig local, helper;
    helper.helperProgram = FEEDREADER_HELPER;
    feedreader::FeedReaderThread inProcess(local), inHelper(helper);
    const auto read = [&](feedreader::FeedReaderThread& worker) {
        std::string answer, error;
        if (!worker.execute(command, answer, error)) state.SkipWithError(error.c_str());
        return answer.size();
    };
    read(inProcess);
    read(inHelper);
    std::vector<double> local_ms, helper_ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(read(inProcess));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(read(inHelper));
        const auto t2 = Clock::now();
        local_ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        helper_ms.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double localMedian = median(local_ms), helperMedian = median(helper_ms);
    state.counters["in_process_ms"] = localMedian;
    state.counters["helper_ms"] = helperMedian;
    state.counters["ratio"] = localMedian > 0 ? helperMedian / localMedian : 0;
    // The fastest of each, which the machine's noise touches least.
    if (!local_ms.empty() && local_ms.front() > 0)
        state.counters["ratio_fastest"] = helper_ms.front() / local_ms.front();
}
BENCHMARK(ReadInHelperOverInProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
