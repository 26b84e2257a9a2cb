// The real FeedClick with the real FeedInteractive in the stand-in host: the
// click cycle with children, enter and leave, nested instances, the missed
// event and an instance deleted in the middle of a press.
#include <string>

#include "fontis/FieldLookup.h"
#include "interaction_host.h"

namespace interaction_test {
namespace {

StandIn& clickHost() { return test_support::loadPlugins({"Fontis", "FeedInteractive", "FeedClick"}); }

class ClickHost : public InteractionHost {
protected:
    void SetUp() override {
        clickHost();
        InteractionHost::SetUp();
        h->add_function(scene, "FeedInteractive");
        p = h->add_container(scene, "P");
        a = h->add_container(p, "A");
        b = h->add_container(p, "B");
        a1 = h->add_container(a, "A1");
        click = h->add_function(p, "FeedClick");
        h->load(scene);
        for (const char* name : {"c", "cc", "log"}) create(name);
        write("c=-;cc=-;log=");
        h->set_mouse(100, 100);
        over(a1);
    }
    void set(Id fn, const std::string& name, const std::string& v) { setParam(fn, name, v); }
    void over(Id id) {
        h->clear_picks();
        h->set_pick(100, 100, id, 0.4f);
    }
    void press() { h->mouse_event(1, 1, 1); }
    void release() { h->mouse_event(1, 0, 1); }

    Id p = kNone, a = kNone, b = kNone, a1 = kNone, click = kNone;
};

TEST_F(ClickHost, RegistersItsParameters) {
    const kestra::host::PluginClass* cls = h->plugin("FeedClick");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_EQ(cls->type, 2);
    std::size_t first = 0;
    while (first < cls->params.size() && cls->params[first].name != "settings") ++first;
    ASSERT_LE(first + 12, cls->params.size());
    const auto& own = cls->params;
    EXPECT_EQ(own[first + 2].label, "\tOn Mouse Down Child");
    EXPECT_EQ(own[first + 11].label, "Behaviour (affects performance)");
}

TEST_F(ClickHost, ClickThroughAGrandchildGivesTheChildIndex) {
    set(click, "Click", "c=$(CHILD)");
    set(click, "ClickChild", "cc=$(CHILDNAME)");
    press();
    h->run_frames(2);
    release();
    h->run_frames(3);
    EXPECT_EQ(value("c"), "0");
    EXPECT_EQ(value("cc"), "A");
}

TEST_F(ClickHost, ReleaseOverAnotherChildRunsOnlyTheClick) {
    // "Always" picks every frame, so the move to B is seen before the release.
    set(click, "behaviour", "2");
    set(click, "Click", "c=$(CHILD)");
    set(click, "ClickChild", "cc=child");
    press();
    h->run_frames(2);
    over(b);
    h->run_frames(1);
    release();
    h->run_frames(3);
    EXPECT_EQ(value("c"), "1");
    EXPECT_EQ(value("cc"), "-");
}

TEST_F(ClickHost, AdvancedRunsDownAndUpInOrder) {
    set(click, "settings", "1");
    set(click, "mouseDown", "log=$(log)d");
    set(click, "mouseDownChild", "log=$(log)D");
    set(click, "mouseUp", "log=$(log)u");
    set(click, "mouseUpChild", "log=$(log)U");
    press();
    h->run_frames(2);
    EXPECT_EQ(value("log"), "dD");
    release();
    h->run_frames(3);
    EXPECT_EQ(value("log"), "dDuU");
}

TEST_F(ClickHost, HoverEntersOnceMovesBetweenChildrenAndLeaves) {
    set(click, "behaviour", "2");
    set(click, "Enter", "log=$(log)E");
    set(click, "EnterChild", "log=$(log)e$(CHILDNAME)");
    set(click, "Leave", "log=$(log)L");
    set(click, "LeaveChild", "log=$(log)l$(CHILDNAME)");
    h->run_frames(3);
    EXPECT_EQ(value("log"), "EeA");
    over(b);
    h->run_frames(2);
    EXPECT_EQ(value("log"), "EeAlAeB");
    over(kNone);
    h->run_frames(2);
    EXPECT_EQ(value("log"), "EeAlAeBlBL");
}

TEST_F(ClickHost, NestedInstancesHearTheirOwnChild) {
    // The inner instance on A hears A1; the outer on P hears A. (In Simple
    // mode only one of them would take the press: the last in frame order.)
    const Id inner = h->add_function(a, "FeedClick");
    h->load(scene);
    set(inner, "settings", "1");
    set(click, "settings", "1");
    set(inner, "mouseUp", "cc=$(CHILDNAME)");
    set(click, "mouseUp", "c=$(CHILDNAME)");
    press();
    h->run_frames(2);
    release();
    h->run_frames(3);
    EXPECT_EQ(value("cc"), "A1");
    EXPECT_EQ(value("c"), "A");
}

TEST_F(ClickHost, PressAndReleaseInOneFrameAreMissedThenDelayed) {
    set(click, "Click", "c=$(CHILD)");
    testing::internal::CaptureStdout();
    press();
    release();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Missed Event\n"), std::string::npos);
    h->run_frames(1);  // the press edge
    EXPECT_EQ(value("c"), "-");
    h->run_frames(1);  // the release is turned into a delayed one
    h->run_frames(2);  // and applied at the start of the following cycle
    EXPECT_EQ(value("c"), "0");
}

TEST_F(ClickHost, DeletingThePressedInstanceForgetsThePress) {
    set(click, "Click", "c=clicked");
    press();
    h->run_frames(2);
    h->delete_function(click);
    const Id again = h->add_function(p, "FeedClick");
    h->load(scene);
    set(again, "Click", "c=again");
    release();
    h->run_frames(3);
    // The new instance never saw the press, so no click runs at all.
    EXPECT_EQ(value("c"), "-");
}

TEST_F(ClickHost, MacrosAnswerTheContainerAndTheClickPoint) {
    set(click, "behaviour", "1");
    set(click, "Click", "log=$(CONTAINER) $(CONTNAME) $(SUB_CONTNAME) $(CHILDCONT) $(CLICK_XY)");
    h->run_frames(1);
    press();
    h->run_frames(2);
    release();
    h->run_frames(3);
    EXPECT_EQ(value("log"), "#" + std::to_string(p) + " P A1 #" + std::to_string(a) + " 100 100");
}

}  // namespace
}  // namespace interaction_test
