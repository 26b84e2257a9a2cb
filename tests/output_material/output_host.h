#pragma once
// The real material, image and texture modules in the stand-in host: one
// scene per test, instances set up as the editor does, pool writes as the
// pool plug-in makes them, and the host's record read back.

#include <string>

#include "kestra/host_api.h"
#include "test_support/scene_test.h"

namespace output_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using test_support::Params;

class OutputHost : public test_support::SceneTest {
protected:
    OutputHost()
        : SceneTest({"Fontis", "FeedMaterialTable", "FeedMaterialIndex", "FeedMaterial", "FeedMaterialGradient",
                     "FeedImage", "FeedLUImage", "FeedTexture", "FeedTemo"},
                    "Show/Output") {}

    // Writes a value exactly as given into a field (made when missing).
    void set(const std::string& path, const std::string& text) { setText(path, text, true); }
};

}  // namespace output_test
