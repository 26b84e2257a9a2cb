// What both hostile-input scenarios share: the seed (fixed, or FONTIS_FUZZ_SEED),
// the object types their pools know, and the text being run when a sanitizer
// stops the process, printed so the failure can be replayed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "test_support/types_file.h"

// The death callback exists only in a build with the sanitizers
// (-DFONTIS_SANITIZE=ON); a header alone does not bring the runtime.
#ifdef ROBUSTNESS_SANITIZED
#include <sanitizer/common_interface_defs.h>
#define ROBUSTNESS_HAVE_SANITIZER 1
#endif

namespace robustness {

inline std::uint64_t seed() {
    const char* text = std::getenv("FONTIS_FUZZ_SEED");
    return text && *text ? std::strtoull(text, nullptr, 0) : 0x5EEDF0A7u;
}

// The step now running; a sanitizer's report ends with it.
struct CurrentStep {
    std::string scenario;
    std::uint64_t seed = 0;
    long step = -1;
    std::string input;
};

inline CurrentStep& current() {
    static CurrentStep step;
    return step;
}

inline void printCurrentStep() {
    const CurrentStep& s = current();
    std::fprintf(stderr, "\nhostile input: scenario %s, seed 0x%llx, step %ld, %zu bytes:\n", s.scenario.c_str(),
                 static_cast<unsigned long long>(s.seed), s.step, s.input.size());
    for (unsigned char c : s.input.substr(0, 2000)) {
        if (c >= 0x20 && c < 0x7F && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    std::fputc('\n', stderr);
}

inline void installReport() {
#ifdef ROBUSTNESS_HAVE_SANITIZER
    __sanitizer_set_death_callback(printCurrentStep);
#endif
}

// Starts a scenario's record; returns the seed for its generator.
inline std::uint64_t beginScenario(const char* name, std::uint64_t scenarioSeed) {
    installReport();
    current().scenario = name;
    current().seed = scenarioSeed;
    current().step = -1;
    return scenarioSeed;
}

// The note a failed expectation carries.
inline std::string seedNote(std::uint64_t scenarioSeed) {
    char text[96];
    std::snprintf(text, sizeof text, "seed 0x%llx (FONTIS_FUZZ_SEED replays it)",
                  static_cast<unsigned long long>(scenarioSeed));
    return text;
}

inline void beginStep(long step, const std::string& input) {
    current().step = step;
    current().input = input;
}

// The object types of both pools, read from the working folder before the
// library first looks for them.
inline void writeObjectTypes() {
    test_support::writeTypesFile("robustness_types.ft",
                                 "Player = { string name; string number; };\n"
                                 "Team = { string name; string score=0; Player players[2]; };\n");
}

}  // namespace robustness
