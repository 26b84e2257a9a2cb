// A variable query as the host answers it, with one hostile answer: CONTAINER
// is "#9", "missing" answers a text that tries to slip a host command in, and
// any other name is unknown.
#pragma once

#include <string>

#include "fontis/DataVariableQuery.h"

namespace test_support {

struct HostileQuery : DataVariableQuery {
    char* queryVariable(const char* name) override {
        static char container[] = "#9";
        static char evil[] = "1;0 MAIN*EVIL SET 3";
        const std::string n(name ? name : "");
        if (n == "CONTAINER") return container;
        if (n == "missing") return evil;
        return nullptr;
    }
};

}  // namespace test_support
