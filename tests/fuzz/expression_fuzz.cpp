// The expression language: line 1 is a pool command text run first, line 2 names
// the host field (resolved as a path on the fixture pool, typed segments included),
// line 3 is the template, line 4 a pool command text run between two evaluations;
// the template is then run as statements.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fontis/DataExpression.h"
#include "fuzz_support.h"
#include "test_support/hostile_query.h"

namespace {

int recordingSender(const char* command, const char** answer) {
    static std::string text;
    text = "ans:" + std::string(command ? command : "").substr(0, 16);
    *answer = text.c_str();
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::takesPoolInput(data, size)) return -1;
    std::vector<std::string> in = fuzz::lines(data, size);
    in.resize(std::max<size_t>(in.size(), 4));
    fuzz::FixturePool fixture;
    Fontis* pool = fixture.pool();
    test_support::HostileQuery query;
    pool->parseCommand(in[0].c_str(), 0);
    {
        DataExpression e;
        DataField* host = in[1].empty() ? nullptr : pool->getField(in[1].c_str(), 0, 1);
        e.setHostField(pool, host);
        e.registerVariableQuery(&query);
        e.parse(in[2].c_str());
        const std::string first = e.evaluate(0);
        e.evaluate(1);
        pool->parseCommand(in[3].c_str(), 0);
        const std::string second = e.evaluate(0);
        e.executeExtended(pool, recordingSender, 0);
        e.execute(1);
        e.parse(in[2].c_str());
        e.evaluate(2);
        DataExpression::evaluate_Kestra_Cmds(in[2].c_str(), recordingSender);
    }
    return 0;
}
