#pragma once
// The tracking and mouse plug-ins in the stand-in host: one scene per test
// with the pool plug-in (the pool itself is one for the process: each test
// uses field names of its own), containers placed by their transformations, pool
// writes as the pool plug-in makes them and the pool read back.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/FieldLookup.h"
#include "kestra/host_api.h"
#include "test_support/interaction_stand_in.h"

namespace tracking_test {

using kestra::host::Id;
using kestra::host::kNone;
using kestra::host::StandIn;
using Params = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::uint64_t kSetValue = KESTRA_CODE('S', 'V', 'A', 'L');

class TrackingHost : public test_support::InteractionStandInTest {
protected:
    void SetUp() override {
        test_support::loadPlugins(
            {"Fontis", "FeedStructure", "FeedObject", "FeedObjectTracker", "FeedMouseAction", "FeedMousePosition"});
        InteractionStandInTest::SetUp();
        scene = h->create_scene("Show/Tracking");
        h->add_function(scene, "Fontis");
    }

    Id box(const std::string& name, Id parent = kNone) {
        return h->add_container(parent == kNone ? scene : parent, name);
    }
    Id add(Id on, const std::string& plugin, const Params& params = {}) {
        const Id f = h->add_function(on, plugin);
        for (const auto& [name, value] : params) set(f, name, value);
        return f;
    }
    void set(Id f, const std::string& name, const std::string& value) { setParam(f, name, value); }

    // Transformations as the host keeps them; getter/setter pairs of the host.
    template <class Get, class Set>
    void transform(Id c, Get get, Set put, std::array<float, 3> v) {
        auto context = h->enter(kNone, scene);
        kestra_id t = KESTRA_NO_ID;
        ASSERT_TRUE(get(c, &t));
        ASSERT_TRUE(put(t, v[0], v[1], v[2]));
    }
    void place(Id c, std::array<float, 3> v) { transform(c, _api__container_get_position, _api__set_position, v); }
    void turn(Id c, std::array<float, 3> v) { transform(c, _api__container_get_rotation, _api__set_rotation, v); }
    void scale(Id c, std::array<float, 3> v) { transform(c, _api__container_get_scaling, _api__set_scaling, v); }
    std::array<float, 3> position(Id c) const { return *h->transformation(c, kestra::host::kClassPosition); }
    void setBox(Id c, kestra_vertex min, kestra_vertex max) {
        auto context = h->enter(kNone, scene);
        ASSERT_TRUE(_api__container_set_bounding_box(c, &min, &max));
    }
    void setActive(Id c, bool on) {
        auto context = h->enter(kNone, scene);
        _api__container_set_active(c, on ? 1 : 0);
    }

    // A pool value as text; "<none>" when the field is missing.
    std::string value(const std::string& path) {
        auto context = h->enter(kNone, scene);
        std::string out;
        Fontis* p = pool();
        return p != nullptr && p->getFieldData(path.c_str(), &out) ? out : "<none>";
    }
    DataField* field(const std::string& path) {
        auto context = h->enter(kNone, scene);
        return findOrCreateValue(pool(), path.c_str());
    }
};

}  // namespace tracking_test
