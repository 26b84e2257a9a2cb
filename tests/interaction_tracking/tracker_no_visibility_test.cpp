// FeedObjectTracker in a host that lacks the run-time bound visibility call:
// the container counts as visible, so Track when hidden off still tracks and
// the visibility type reads 1.
#include "tracking_host.h"

namespace tracking_test {
namespace {

class NoVisibilityCall : public TrackingHost {
protected:
    void SetUp() override {
        TrackingHost::SetUp();
        h->set_soft_binding("_api__container_get_is_visible", false);
    }
    void TearDown() override {
        h->set_soft_binding("_api__container_get_is_visible", true);
        TrackingHost::TearDown();
    }
};

TEST_F(NoVisibilityCall, ContainerCountsAsVisible) {
    const Id parent = box("Parent");
    const Id child = box("Child", parent);
    place(child, {1, 2, 3});
    setActive(parent, false);
    add(child, "FeedObjectTracker", {{"DestField", "pos"}, {"trackWhenHidden", "0"}});
    add(child, "FeedObjectTracker", {{"DestField", "seen"}, {"type", "5"}, {"Format", "0"}});
    h->load(scene);
    h->run_frames(1);
    EXPECT_EQ(value("pos"), "1.00 2.00 3.00");
    EXPECT_EQ(value("seen"), "1.00");
}

}  // namespace
}  // namespace tracking_test
