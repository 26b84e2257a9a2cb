// The pool command language on a fixture pool with handlers: each input line is one
// command text ("C " copy, "L " link, "X " clear, "Q " data request, anything else an
// assignment text), then the whole pool is dumped and asked for a data request.
// The statements that change nothing are described, as the console does. When the
// pool is gone, the pools' byte count is back at 0: every charge was given back.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/PoolSize.h"
#include "fontis/CommandDiagnostics.h"
#include "fontis/PoolDump.h"
#include "fuzz_support.h"

namespace {

void runOnFreshPool(const uint8_t* data, size_t size) {
    fuzz::FixturePool fixture;
    Fontis* pool = fixture.pool();
    const fontis::SkippedStatementReport described([](const std::string&, const std::string&) {});
    for (std::string& line : fuzz::lines(data, size)) {
        const std::string kind = line.substr(0, 2);
        const char* rest = line.size() >= 2 ? line.c_str() + 2 : "";
        if (kind == "C ")
            pool->parseCopyCommand(rest);
        else if (kind == "L ")
            pool->parseLinkCommand(rest);
        else if (kind == "X ")
            pool->executeClearCommand(rest);
        else if (kind == "Q ")
            DataRequestText(pool, rest);
        else
            pool->parseCommand(line.c_str(), 0);
    }
    std::ostringstream out;
    pool->dump(out, -1, -1, 1);
    pool->dumpXML(out);
    DataRequestText(pool, "x;s;arr;obj;tbl;shapes;Fontis");
    char small[64];
    DataRequestCopy(pool, "x[1-2];arr[0]", small, sizeof small);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::takesPoolInput(data, size)) return -1;
    runOnFreshPool(data, size);
    const long long left = fontis::detail::poolBytes();
    if (left == 0) return 0;
    std::fprintf(stderr, "the pools are charged %lld bytes with no pool left\n", left);
    __builtin_trap();
}
