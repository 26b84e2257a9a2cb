#pragma once
// A scene in the stand-in host with the real output modules loaded, a pool to
// write into and the readings the output tests need.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "kestra/host_api.h"
#include "test_support/scene_test.h"

namespace output_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using Xyz = std::array<float, 3>;

// One scene with a container "C"; a derived fixture names the modules it loads.
class OutputTest : public test_support::SceneTest {
protected:
    explicit OutputTest(std::vector<std::string> modules) : SceneTest(std::move(modules), "Show/Outputs") {}
    void TearDown() override {
        h->set_command_failure(nullptr);
        SceneTest::TearDown();
    }

    Xyz transformation(Id container, int32_t code) const { return h->transformation(container, code).value(); }
    // Sets a transformation of the container through the host's functions.
    void setTransformation(Id container, int32_t (*get)(kestra_id, kestra_id*),
                           int32_t (*setter)(kestra_id, float, float, float), Xyz v) {
        kestra_id t = KESTRA_NO_ID;
        ASSERT_TRUE(get(container, &t));
        ASSERT_TRUE(setter(t, v[0], v[1], v[2]));
    }
};

// Float triples compared to single precision.
inline void expectXyz(const Xyz& got, const Xyz& want, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "axis " << i;
}

}  // namespace output_test
