#pragma once
// The parameter and shared-memory modules in the stand-in host: one scene per
// test, instances set up as the editor does, pool writes as the pool plug-in
// makes them, and the pool, the scene and the host's logs read back.

#include <string>
#include <vector>

#include "test_support/scene_test.h"

namespace param_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using test_support::Params;
using Strings = std::vector<std::string>;

class ParamHost : public test_support::SceneTest {
protected:
    ParamHost()
        : SceneTest({"FeedParameter", "FeedParamTracker", "FeedMultiParam", "FeedDispatcher", "FeedSHM",
                     "FeedSHMTracker", "FeedText"},
                    "Show/Params") {}

    // Writes a value exactly as given into a field, made when missing.
    void set(const std::string& path, const std::string& text) { setText(path, text, true); }
    std::string id(Id object) const { return "#" + std::to_string(object); }
    std::string geometryValue(Id container, const std::string& name) const {
        return h->geometry_param(h->container(container)->geometry, name).value_or("<none>");
    }
    int callsOf(const std::string& name) const {
        int n = 0;
        for (const auto& r : h->calls()) n += r.name == name ? 1 : 0;
        return n;
    }
};

}  // namespace param_test
