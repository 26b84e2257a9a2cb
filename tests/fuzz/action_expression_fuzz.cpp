// Actions run as statements on a small pool, with the value of $(v) taken from
// the input (pool values can come from the network): the first byte picks the
// author's action, the rest is the value. Nothing a value holds may reach the
// host as a double quote or a control character, nor start a command.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ActionMatch.h"
#include "fontis/DataExpression.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"

namespace {

int checkingSender(const char* command, const char** answer) {
    for (const char* p = command; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c < 0x20 || c == 0x7F) __builtin_trap();
    }
    static const char kAnswer[] = "ok";
    *answer = kAnswer;
    return 1;
}

Fontis& pool() {
    static Fontis* p = [] {
        auto* f = new Fontis("Fontis");
        for (const char* name : {"v", "x", "y"}) findOrCreateValue(f, name);
        return f;
    }();
    return *p;
}

const char* const kActions[] = {
    "0 MAIN*X SET $(v)",
    "x=$(v);0 #1*GEOM*text SET $(v);y=2",
    "a==0 #$(v)*GEOM*text GET;y=$(a)",
    "$(v)",
    "C x=v;L y=v;0 MAIN SET $(v) $(v)",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    Fontis& p = pool();
    p.getField("v", 0, 0)->setData(value.c_str());
    DataExpression action;
    action.setHostField(&p, nullptr);
    action.parse(kActions[data[0] % (sizeof kActions / sizeof kActions[0])]);
    action.executeExtended(&p, &checkingSender, 0);

    const char* values[] = {"1", "ON", "2.5", ""};
    const char* actions[] = {"a=1", "b=1", "c=1", "d=1"};
    (void)feedactiontable::findMatchingEntry(values, actions, 4, true, value.c_str());
    (void)feedactiontable::findMatchingEntry(values, actions, 4, false, value.c_str());
    return 0;
}
