// The pool command language on a fixture pool with handlers: each input line is one
// command text ("C " copy, "L " link, "X " clear, "Q " data request, anything else an
// assignment text), then the whole pool is dumped and asked for a data request.
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>

#include "fontis/PoolDump.h"
#include "fuzz_support.h"

#ifdef FONTIS_LIBFUZZER
namespace {

// "Type[1000]:name" and larger: a big array takes seconds under the sanitizers, so
// the fuzzer would spend its time building arrays. The replayed corpus still runs
// them (the creation budget's reproducers are such texts).
bool makesLargeArray(const std::string& text) {
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        const size_t close = text.find(']', open);
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') continue;
        int digits = 0;
        for (size_t i = open + 1; i < close && digits < 4; ++i)
            digits = std::isdigit(uint8_t(text[i])) ? digits + 1 : 0;
        if (digits >= 4) return true;
    }
    return false;
}

}  // namespace
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef FONTIS_LIBFUZZER
    if (makesLargeArray(std::string(reinterpret_cast<const char*>(data), size))) return -1;
#endif
    fuzz::silence();
    fuzz::FixturePool fixture;
    Fontis* pool = fixture.pool();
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
    return 0;
}
