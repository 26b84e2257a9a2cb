#pragma once
// The real control modules in the stand-in host: one scene per test, plug-in
// instances set up as the editor does, pool writes as the pool plug-in makes
// them, and the pool read back.

#include "test_support/scene_test.h"

namespace control_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using test_support::Params;

class ControlHost : public test_support::SceneTest {
protected:
    ControlHost()
        : SceneTest({"FeedCondition", "FeedAction", "FeedActionTable", "FeedMath", "FeedMathObject", "FeedInRange",
                     "FeedLookup", "FeedMinMax"},
                    "Show/Logic") {}

    bool active(Id container) const { return h->container(container)->active; }
};

}  // namespace control_test
