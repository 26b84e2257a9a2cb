#pragma once
// A scene in the stand-in host with the real output modules loaded, pool
// writes as the pool plug-in makes them, and read-back of geometry values.

#include <string>
#include <utility>
#include <vector>

#include "fontis/kestraDataHandler.h"
#include "test_support/scene_test.h"

namespace outputtest {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using test_support::Params;

// A scene without containers; a derived fixture names the modules it loads.
class OutputHost : public test_support::SceneTest {
protected:
    explicit OutputHost(std::vector<std::string> modules) : SceneTest(std::move(modules), "Show/Output", "") {}

    void SetUp() override {
        SceneTest::SetUp();
        h->clear_console();
    }

    // A container with a built-in geometry of that type ("" for none).
    Id container(const std::string& name, const std::string& geometryType, Id parent = kNone) {
        const Id c = h->add_container(parent == kNone ? scene : parent, name);
        if (!geometryType.empty()) h->set_geometry(c, geometryType);
        return c;
    }
    // A geometry value as the host keeps it; "<unset>" when never written.
    std::string value(Id c, const std::string& name) const { return geometryText(c, name); }
};

}  // namespace outputtest
