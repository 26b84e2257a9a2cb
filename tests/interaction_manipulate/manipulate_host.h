#pragma once
// The real FeedManipulate in the stand-in host, with the scene's pool and
// picking service: one scene per test, on air, a 1920 x 1080 window and the
// identity camera; presses, drags and keys as the host delivers them.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "kestra/host_api.h"
#include "test_support/interaction_stand_in.h"

namespace manipulate_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using Xyz = std::array<float, 3>;

inline StandIn& host() { return test_support::loadPlugins({"Fontis", "FeedInteractive", "FeedManipulate"}); }

constexpr std::uint64_t code(char a, char b, char c, char d) { return KESTRA_CODE(a, b, c, d); }

class ManipulateHost : public test_support::InteractionStandInTest {
protected:
    void SetUp() override {
        host();
        InteractionStandInTest::SetUp();
        scene = h->create_scene("Show/Manipulate");
    }

    // A container carrying FeedManipulate with these parameter values.
    Id manipulated(const std::string& name, const std::map<std::string, std::string>& params, Id parent = kNone) {
        const Id c = h->add_container(parent == kNone ? scene : parent, name);
        const Id f = h->add_function(c, "FeedManipulate");
        functions[c] = f;
        for (const auto& [param, value] : params) set(f, param, value);
        return c;
    }
    void set(Id function, const std::string& name, const std::string& value) { setParam(function, name, value); }
    // The mouse goes to (x, y from the top); a press there hits `hit` at depth 0.5.
    void pressOn(Id hit, int x, int y, int button = 1, int time = 100) {
        h->set_mouse(x, y);
        h->set_pick(x, y, hit, 0.5f);
        h->mouse_event(0, 1, button, time);
    }
    void release(int button = 1, int time = 200) { h->mouse_event(0, 0, button, time); }
    // Press on the container, take the pick, drag the mouse to (x, y) and run a frame.
    void dragFrom(Id c, int x0, int y0, int x1, int y1, int button = 1) {
        pressOn(c, x0, y0, button);
        h->run_frames(1);
        h->set_mouse(x1, y1);
        h->run_frames(1);
    }

    Xyz position(Id c) const { return *h->transformation(c, kestra::host::kClassPosition); }
    Xyz rotation(Id c) const { return *h->transformation(c, kestra::host::kClassRotation); }
    Xyz scaling(Id c) const { return *h->transformation(c, kestra::host::kClassScaling); }
    void setPosition(Id c, Xyz v) {
        kestra_id t = KESTRA_NO_ID;
        ASSERT_EQ(_api__container_get_position(c, &t), 1);
        _api__set_position(t, v[0], v[1], v[2]);
    }
    void setScaling(Id c, Xyz v) {
        kestra_id t = KESTRA_NO_ID;
        ASSERT_EQ(_api__container_get_scaling(c, &t), 1);
        _api__set_scaling(t, v[0], v[1], v[2]);
    }
    static void expectNear(Xyz got, Xyz want, float tolerance = 1e-4f) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
    }

    // A pool value as text; "<none>" when the field is missing.
    std::string value(const std::string& path) {
        Fontis* p = pool();
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<none>";
        std::string out;
        for (int i = 0; const std::string* s = f->getData(i); ++i) out += (i ? " " : "") + *s;
        return out;
    }

    std::map<Id, Id> functions;  // container -> its FeedManipulate
};

}  // namespace manipulate_test
