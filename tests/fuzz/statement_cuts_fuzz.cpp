// Fuzz target: the one-pass statement cut of command texts. The block scan (16 bytes
// at a time) must cut the input exactly as the walk a character at a time does: the
// same statements, each starting and ending at the same place with its first "=" at
// the same place, and the same deepest nesting of braces, by which a text is refused
// for its depth. The input is the text up to its first NUL byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "test_support/statement_cuts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const test_support::Cut blocks = test_support::blockCut(text.c_str());
    const test_support::Cut characters = test_support::characterCut(text.c_str());
    if (blocks == characters) return 0;
    std::fprintf(stderr, "statement cuts differ: %zu statements, deepest %d by blocks; %zu, deepest %d by characters\n",
                 blocks.statements.size(), blocks.deepest, characters.statements.size(), characters.deepest);
    __builtin_trap();
}
