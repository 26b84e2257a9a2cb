// The secrets rule (fontisbase/SecretPolicy.h) on texts made to cost it the
// most, beside one pass that copies the same text (the console's escaping),
// in the same iterations: the time per byte at 64 KiB and at 4 MiB, which
// stays flat when the rule's time grows with the text's length alone.
//
// The texts: "x:// " repeated (a URL at every fifth byte, each of which the
// rule once looked back from to the text's start for an '@'), a stretch of
// ';' before one '=' (the item readings once looked for the '=' again after
// every ';'), and items with a secret's name ("k=v;pwd=s;": a hidden value
// every ten bytes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_summary.h"
#include "fontisbase/SecretPolicy.h"
#include "fontisbase/ShownText.h"

namespace {

std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes) out += piece;
    out.resize(bytes);
    return out;
}

struct Shape {
    const char* name;
    std::string (*text)(std::size_t bytes);
};

const Shape kShapes[] = {
    {"x:// repeated", [](std::size_t bytes) { return repeated("x:// ", bytes); }},
    {"';' before one '='", [](std::size_t bytes) { return std::string(bytes - 5, ';') + "pwd=s"; }},
    {"secret items", [](std::size_t bytes) { return repeated("k=v;pwd=s;", bytes); }},
};
constexpr int kShapeCount = static_cast<int>(std::size(kShapes));
const long kKiBs[] = {64, 4096};

void BM_Rule(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Shape& shape = kShapes[state.range(0)];
    const auto bytes = static_cast<std::size_t>(state.range(1)) << 10;
    const std::string text = shape.text(bytes);
    double ruleNs = 0, passNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(fontis::hideSecrets(text));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(fontis::consoleText(text));
        const auto t2 = Clock::now();
        ruleNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        passNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(bytes);
    state.counters["rule_ns_per_byte"] = ruleNs / n;
    state.counters["pass_ns_per_byte"] = passNs / n;
    state.SetLabel(shape.name);
}

void cases(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < kShapeCount; ++shape)
        for (long kib : kKiBs) b->Args({shape, kib});
}

BENCHMARK(BM_Rule)->Apply(cases)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::SummaryReporter reporter;
    if (bench::runAll(argc, argv, reporter) != 0) return 1;
    std::printf(
        "ns per byte at 64 KiB / 4 MiB, the rule's and one copying pass's, and the rule's growth from 64 KiB to "
        "4 MiB (1: linear):\n");
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const auto* small = reporter.find("BM_Rule/" + std::to_string(shape) + "/" + std::to_string(kKiBs[0]));
        const auto* large = reporter.find("BM_Rule/" + std::to_string(shape) + "/" + std::to_string(kKiBs[1]));
        if (!small || !large) continue;
        const double ruleSmall = small->counters.at("rule_ns_per_byte"),
                     ruleLarge = large->counters.at("rule_ns_per_byte");
        std::printf("  %-20s rule %7.3f / %7.3f  pass %6.3f / %6.3f  growth %5.2fx\n", kShapes[shape].name, ruleSmall,
                    ruleLarge, small->counters.at("pass_ns_per_byte"), large->counters.at("pass_ns_per_byte"),
                    ruleSmall > 0 ? ruleLarge / ruleSmall : 0);
    }
    return 0;
}
