// The stand-in host as the benchmarks use it: no call log (a test aid that
// would grow with every frame) and no console echo.
#pragma once

#include "kestra/stand_in.h"

namespace bench {

inline kestra::host::StandIn& quietHost() {
    static kestra::host::StandIn& h = []() -> kestra::host::StandIn& {
        kestra::host::StandIn& s = kestra::host::StandIn::get();
        s.record_calls(false);
        s.set_echo(false);
        return s;
    }();
    return h;
}

}  // namespace bench
