#pragma once
// The real scene output modules in the stand-in host: one scene per test,
// functions set up as the editor does, pool writes as the pool plug-in makes
// them, and the host's logs read back.

#include "test_support/scene_test.h"

namespace scene_output_test {

using kestra::host::Id;
using kestra::host::kNone;
using test_support::Params;

class SceneOutputHost : public test_support::SceneTest {
protected:
    SceneOutputHost()
        : SceneTest({"FeedDirector", "FeedKeyFrame", "FeedKeyTime", "FeedAnim", "Feed3DObject", "FeedGeom",
                     "FeedDrawMask", "FeedKey", "FeedInterpolate"},
                    "Show/Output") {}

    int treeUpdates() const {
        int n = 0;
        for (const auto& g : h->gui())
            if (g.call == "_api__gui_tree_editor_update") ++n;
        return n;
    }
};

}  // namespace scene_output_test
