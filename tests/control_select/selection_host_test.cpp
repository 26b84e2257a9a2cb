// FeedSelector and FeedSwitch in the stand-in host.
#include <string>

#include "control_io_support.h"

namespace {

using control_io::Id;

// Fixture that loads FeedSelector and FeedSwitch and, in SetUp, adds four child containers k0 to
// k3 under c; active() reports their active flags in that order as '1' or '0', so "0010" means
// only k2 is on.
class SelectionTest : public control_io::SceneTest {
protected:
    SelectionTest() : SceneTest({"FeedSelector", "FeedSwitch"}) {}
    void SetUp() override {
        SceneTest::SetUp();
        // The children are added in index order, so kids[i] is the child that index i selects, as
        // the patterns "0010" and "1100" below show.
        for (int i = 0; i < 4; ++i) kids.push_back(h->add_container(c, "k" + std::to_string(i)));
    }
    std::string active() const {
        std::string out;
        for (Id k : kids) out += h->container(k)->active ? '1' : '0';
        return out;
    }
    // Dereferences the alpha part, so it is called only while the child has one; the dissolve test
    // asserts this for all four before reading any value.
    float alpha(int i) const { return h->alpha(kids[static_cast<std::size_t>(i)])->value; }
    std::vector<Id> kids;
};

// Index mode: 2 turns on only k2. With selectUntil, 1 turns on k0 and k1. The special value -1
// turns every child on and -2 turns them all off.
TEST_F(SelectionTest, IndexSelectsOneChildOrAllUpToIt) {
    Id f = addFunction("FeedSelector", {{"FieldName", "pick"}});
    h->load(scene);
    h->run_frames(1);
    write("pick=2;");
    EXPECT_EQ(active(), "0010");
    std::string error;
    ASSERT_TRUE(h->set_param(f, "selectUntil", "1", &error)) << error;
    write("pick=1;");
    EXPECT_EQ(active(), "1100");
    write("pick=-1;");
    EXPECT_EQ(active(), "1111");
    write("pick=-2;");
    EXPECT_EQ(active(), "0000");
}

TEST_F(SelectionTest, DissolveCrossFadesAndEnds) {
    // The designer's own alpha on child 3 must survive turning dissolve off.
    h->add_part(kids[3], "ALPHA");
    Id f = addFunction("FeedSelector",
                       {{"FieldName", "pick"}, {"enableDissolve", "1"}, {"dissolveTime", "50"}, {"turnOff", "1"}});
    h->load(scene);
    h->run_frames(1);
    for (int i = 0; i < 4; ++i) ASSERT_NE(h->alpha(kids[static_cast<std::size_t>(i)]), nullptr);

    write("pick=0;");
    // Sixty frames run well past dissolveTime 50, so the fade has ended, and the alphas must sit
    // exactly at 100 and 0 with no overshoot.
    h->run_frames(60);  // long past the end: alphas stay within 0..100
    EXPECT_FLOAT_EQ(alpha(0), 100);
    EXPECT_FLOAT_EQ(alpha(1), 0);
    EXPECT_EQ(active(), "1000");

    write("pick=1;");
    // Twenty-six frames into a fade of 50, the incoming child must be at least halfway in and the
    // outgoing one at most halfway out.
    h->run_frames(26);
    EXPECT_GE(alpha(1), 50);
    EXPECT_LE(alpha(0), 50);
    h->run_frames(100);
    EXPECT_FLOAT_EQ(alpha(1), 100);
    EXPECT_FLOAT_EQ(alpha(0), 0);
    // With turnOff set, the finished fade leaves only the selected child active.
    EXPECT_EQ(active(), "0100");

    // The same index again does not restart; a rewind without dissolve on
    // rewind completes at the next frame.
    write("pick=1;");
    // Sending the index that is already shown must not restart the fade, so k1 stays at 100.
    h->run_frames(1);
    EXPECT_FLOAT_EQ(alpha(1), 100);
    std::string error;
    ASSERT_TRUE(h->set_param(f, "dissolveOnRewind", "0", &error)) << error;
    // With dissolveOnRewind off, going back to a lower index finishes in the very next frame.
    write("pick=0;");
    h->run_frames(1);
    EXPECT_FLOAT_EQ(alpha(0), 100);
    EXPECT_FLOAT_EQ(alpha(1), 0);

    ASSERT_TRUE(h->set_param(f, "enableDissolve", "0", &error)) << error;
    // Turning dissolve off removes the alpha parts on k0 to k2. k3 keeps the alpha part it had
    // before the scene loaded.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(h->alpha(kids[static_cast<std::size_t>(i)]), nullptr) << i;
    EXPECT_NE(h->alpha(kids[3]), nullptr);
}

// FeedSwitch shows k0 only when the field equals ON exactly, so "on" hides it. After ON, an empty
// value changes nothing and k0 stays shown.
TEST_F(SelectionTest, SwitchShowsOnItsValue) {
    Id s = h->add_function(kids[0], "FeedSwitch");
    std::string error;
    ASSERT_TRUE(h->set_param(s, "FieldName", "state", &error)) << error;
    ASSERT_TRUE(h->set_param(s, "ValueRole", "Show", &error)) << error;
    ASSERT_TRUE(h->set_param(s, "Value", "ON", &error)) << error;
    h->load(scene);
    h->run_frames(1);
    write("state=OFF;");
    EXPECT_FALSE(h->container(kids[0])->active);
    write("state=ON;");
    EXPECT_TRUE(h->container(kids[0])->active);
    write("state=on;");
    EXPECT_FALSE(h->container(kids[0])->active);
    write("state=ON;");
    write("state=;");
    EXPECT_TRUE(h->container(kids[0])->active);
}

}  // namespace
