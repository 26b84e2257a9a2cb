// The real FeedMouseSensor in the stand-in host: the pool variables it
// publishes for presses, drags, releases, key events and focus changes.
#include <string>

#include "interaction_host.h"

namespace interaction_test {
namespace {

class MouseSensorHost : public InteractionHost {
protected:
    void SetUp() override {
        InteractionHost::SetUp();
        sensor = h->add_function(scene, "FeedMouseSensor");
        h->load(scene);
    }
    // A container that carries a placeholder function of this plug-in name.
    Id carrier(Id parent, const std::string& name, const std::string& plugin) {
        Id c = h->add_container(parent, name);
        h->add_function(c, plugin);
        return c;
    }
    Id sensor = kNone;
};

TEST_F(MouseSensorHost, RegistersAsASceneFunctionWithoutParameters) {
    const kestra::host::PluginClass* cls = h->plugin("FeedMouseSensor");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_EQ(cls->type, 4);
    EXPECT_TRUE(cls->params.empty());
}

TEST_F(MouseSensorHost, PressDragAndReleaseOnASelectedContainer) {
    const Id top = carrier(scene, "Top", "FeedMousePosition");
    const Id mid = h->add_container(top, "Mid");
    const Id low = h->add_container(mid, "Low");
    const Id hit = h->add_container(low, "Hit");  // three levels below the carrier
    h->set_mouse(100, 200);
    h->set_pick(100, 200, hit, 0.5f);
    h->mouse_event(0, 1, 1);
    const std::string sel = std::to_string(top);
    EXPECT_EQ(value("MBUTTON"), "1");
    EXPECT_EQ(value("MONOFF"), "1");
    EXPECT_EQ(value("MPOS"), "100 200");
    EXPECT_EQ(value("MSELCONT"), sel);
    EXPECT_EQ(value("MBUT" + sel), "1 1 100 200");
    EXPECT_EQ(count(takeCommands(), "0 RENDERER DROP 100 200"), 1);

    h->set_mouse(140, 230);  // dragging: the frames follow the mouse
    h->run_frames(1);
    EXPECT_EQ(value("MBUT" + sel), "1 1 140 230");
    EXPECT_EQ(value("MPOS"), "140 230");
    EXPECT_EQ(value("MBUT"), "1 1 100 200");  // the selected container's variable moves, not MBUT

    h->mouse_event(0, 0, 1);
    EXPECT_EQ(value("MBUT" + sel), "1 0 140 230");
    EXPECT_EQ(value("MSELCONT"), "0");
    EXPECT_EQ(value("MBUT"), "1 0 140 230");
    h->set_mouse(10, 10);
    h->run_frames(1);  // nothing held: nothing written
    EXPECT_EQ(value("MPOS"), "140 230");
}

TEST_F(MouseSensorHost, PressWithoutASelectionDragsMbut) {
    const Id plain = h->add_container(scene, "Plain");
    h->set_mouse(5, 6);
    h->set_pick(5, 6, plain, 0.5f);
    h->mouse_event(0, 1, 3);
    EXPECT_EQ(value("MSELCONT"), "0");
    EXPECT_EQ(value("MBUT"), "3 1 5 6");
    h->set_mouse(7, 8);
    h->run_frames(1);
    EXPECT_EQ(value("MBUT"), "3 1 7 8");
    EXPECT_EQ(value("MPOS"), "7 8");
}

TEST_F(MouseSensorHost, FocusMovesAndKeysFollowIt) {
    const Id a = carrier(scene, "A", "FeedKeyText");
    const Id b = carrier(scene, "B", "FeedKeyText");
    const std::string ka = "KEY" + std::to_string(a), kb = "KEY" + std::to_string(b);
    h->set_pick(1, 1, a, 0.5f);
    h->set_pick(2, 2, b, 0.5f);
    h->set_pick(3, 3, kNone, 0);  // empty space

    h->key_event(1, 65);
    EXPECT_EQ(value("KEY"), "65 1");

    h->set_mouse(1, 1);
    h->mouse_event(0, 1, 1);
    EXPECT_EQ(value(ka), "FOCUS");
    h->key_event(1, 65);
    EXPECT_EQ(value(ka), "65 1");
    h->key_event(0, 65);
    EXPECT_EQ(value(ka), "65 0");
    h->mouse_event(0, 0, 1);

    h->set_mouse(2, 2);
    testing::internal::CaptureStdout();
    h->mouse_event(0, 1, 1);  // one text moves the focus, printed as well
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ka + "=DEFOCUS; " + kb + "=FOCUS\n");
    EXPECT_EQ(value(ka), "DEFOCUS");
    EXPECT_EQ(value(kb), "FOCUS");
    h->mouse_event(0, 0, 1);

    h->set_mouse(3, 3);
    h->mouse_event(0, 1, 1);  // a press on empty space removes the focus
    EXPECT_EQ(value(kb), "DEFOCUS");
    h->key_event(1, 66);
    EXPECT_EQ(value("KEY"), "66 1");
    EXPECT_EQ(value(kb), "DEFOCUS");
}

TEST_F(MouseSensorHost, NoRendererAnswerKeepsSelectionAndFocus) {
    const Id a = carrier(scene, "A", "FeedKeyText");
    h->set_pick(1, 1, a, 0.5f);
    h->set_mouse(1, 1);
    h->mouse_event(0, 1, 1);
    h->mouse_event(0, 0, 1);
    h->set_mouse(9, 9);  // no pick there: the command fails
    h->mouse_event(0, 1, 2);
    EXPECT_EQ(value("MBUTTON"), "2");
    EXPECT_EQ(value("KEY" + std::to_string(a)), "FOCUS");
    h->key_event(1, 70);
    EXPECT_EQ(value("KEY" + std::to_string(a)), "70 1");
}

TEST_F(MouseSensorHost, TheHeldButtonGoesWithTheLastSensor) {
    const Id top = carrier(scene, "Top", "FeedMousePosition");
    h->set_mouse(4, 4);
    h->set_pick(4, 4, top, 0.5f);
    h->mouse_event(0, 1, 1);  // held and selected, never released
    h->unload_scene(scene);
    scene = h->create_scene("Show/Next");
    h->add_function(scene, "FeedMouseSensor");
    h->load(scene);
    {
        auto context = h->enter(kNone, scene);
        pool()->parseCommand("MPOS=untouched", 0);
    }
    h->set_mouse(9, 9);
    h->run_frames(2);  // nothing held any more: the frames write nothing
    EXPECT_EQ(value("MPOS"), "untouched");
}

}  // namespace
}  // namespace interaction_test
