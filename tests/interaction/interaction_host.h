#pragma once
// The real interaction modules in the stand-in host: one scene per test with
// the pool plug-in, the pool read back, and the host commands sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontis/DataField.h"
#include "test_support/interaction_stand_in.h"

namespace interaction_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;

inline StandIn& host() { return test_support::loadPlugins({"Fontis", "FeedMouseSensor", "FeedInteractive"}); }

class InteractionHost : public test_support::InteractionStandInTest {
protected:
    void SetUp() override {
        host();
        InteractionStandInTest::SetUp();
        scene = h->create_scene("Show/Interaction");
    }

    // A pool value as text; "<none>" when the field is missing.
    std::string value(const std::string& path) {
        Fontis* p = pool();
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<none>";
        const std::string* s = f->getData(0);
        return s ? *s : "<none>";
    }
    static int count(const std::vector<std::string>& list, const std::string& prefix) {
        int n = 0;
        for (const std::string& s : list) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

}  // namespace interaction_test
