// The JSON library the reader uses, measured: nlohmann's ordered_json (kept
// in document order, what the reader walks) against simdjson's DOM, both
// parsing and visiting every value of a large feed-like document; and the
// reader's whole answer path (parse, path search, pool text) on top.
#include <benchmark/benchmark.h>

#include <string>

#include "JsonReader.h"

#if FONTIS_BENCH_SIMDJSON
#include <simdjson.h>
#endif

namespace {

// About 12 MB: a feed of 40000 stories with strings (escapes and UTF-8),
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

std::size_t visit(const feedreader::Json& v) {
    std::size_t n = 1;
    if (v.is_structured())
        for (const auto& c : v) n += visit(c);
    return n;
}

void NlohmannOrderedParseAndVisit(benchmark::State& state) {
    for (auto _ : state) {
        feedreader::Json root = feedreader::Json::parse(document());
        benchmark::DoNotOptimize(visit(root));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(NlohmannOrderedParseAndVisit)->Unit(benchmark::kMillisecond);

void ReaderAnswerTableMode(benchmark::State& state) {
    feedreader::ReaderOptions o;
    o.XPATH = "items";
    o.KEY = "id";
    o.TABLE = "T";
    o.TGT_MODE = 0;
    o.NUM_ROWS = feedreader::kAllRows;
    for (auto _ : state) {
        feedreader::Json root;
        std::string answer, error;
        feedreader::parseDocument(document(), root, error);
        feedreader::writeAnswer(root, o, answer, error);
        benchmark::DoNotOptimize(answer.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(ReaderAnswerTableMode)->Unit(benchmark::kMillisecond);

#if FONTIS_BENCH_SIMDJSON
std::size_t visit(simdjson::dom::element e) {
    std::size_t n = 1;
    if (e.is_array())
        for (auto c : e.get_array()) n += visit(c);
    else if (e.is_object())
        for (auto field : e.get_object()) n += visit(field.value);
    return n;
}

void SimdjsonDomParseAndVisit(benchmark::State& state) {
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(document());
    for (auto _ : state) {
        simdjson::dom::element root = parser.parse(padded);
        benchmark::DoNotOptimize(visit(root));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(SimdjsonDomParseAndVisit)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
