#pragma once
// A scene with one container in the stand-in host, the modules of this group
// loaded once per program, and the scene's pool written and read as the pool
// plug-in would.

#include <string>
#include <utility>
#include <vector>

#include "test_support/scene_test.h"

namespace control_io {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;

// A derived fixture names the modules it loads.
class SceneTest : public test_support::SceneTest {
protected:
    explicit SceneTest(std::vector<std::string> modules) : test_support::SceneTest(std::move(modules), "Show/IO") {}

    // An instance on the container "C".
    Id addFunction(const char* plugin, const test_support::Params& params) { return add(c, plugin, params); }
};

}  // namespace control_io
