// The real FeedMouseAction and FeedMousePosition in the stand-in host, fed
// through the mouse sensor's button variables (MBUT<id>, MBUT) as the pool
// plug-in writes them: commands at the thresholds, the drag start at every
// press, the variable chosen by Click To Activate, the command guard, moves
// with sensitivities and the snap to a grid at the release.
#include <string>
#include <vector>

#include "tracking_host.h"

namespace tracking_test {
namespace {

using Strings = std::vector<std::string>;

class MouseHost : public TrackingHost {
protected:
    void SetUp() override {
        TrackingHost::SetUp();
        button = box("Button");
        variable = "MBUT" + std::to_string(button);
    }
    Id plugin(const std::string& name, const Params& params) {
        const Id f = add(button, name, params);
        h->load(scene);
        h->run_frames(1);
        takeCommands();
        return f;
    }
    void mouse(const std::string& value) { write(variable + "=" + value + ";"); }

    Id button = kNone;
    std::string variable;
};

const Params kActions = {{"Threshold", "10"},
                         {"MouseDown", "RENDERER*ACTION SET down"},
                         {"MouseUp", "RENDERER*ACTION SET up"},
                         {"DragLeft", "RENDERER*ACTION SET left"},
                         {"DragRight", "RENDERER*ACTION SET right"},
                         {"DragHorizontalStop", "RENDERER*ACTION SET hstop"},
                         {"DragDown", "RENDERER*ACTION SET down-drag"},
                         {"DragUp", "RENDERER*ACTION SET up-drag"},
                         {"DragVerticalStop", "RENDERER*ACTION SET vstop"}};

// Threshold 10: 10 pixels are within it, 11 cross it; moving back within it
// stops the drag. A movement to the right sends the Drag Left command.
TEST_F(MouseHost, ActionsAtTheThresholds) {
    plugin("FeedMouseAction", kActions);
    const struct {
        const char* value;
        Strings sent;
    } steps[] = {
        {"1 1 100 100", {"RENDERER*ACTION SET down"}},
        {"1 1 110 100", {}},
        {"1 1 111 100", {"RENDERER*ACTION SET left"}},
        {"1 1 112 100", {}},
        {"1 1 105 100", {"RENDERER*ACTION SET hstop"}},
        {"1 1 89 100", {"RENDERER*ACTION SET right"}},
        {"1 1 100 111", {"RENDERER*ACTION SET hstop", "RENDERER*ACTION SET down-drag"}},
        {"1 1 100 89", {"RENDERER*ACTION SET up-drag"}},
        {"1 1 100 100", {"RENDERER*ACTION SET vstop"}},
        {"1 0 105 100", {"RENDERER*ACTION SET up"}},
        {"1 0 300 300", {}},  // released already
    };
    for (const auto& s : steps) {
        mouse(s.value);
        EXPECT_EQ(takeCommands(), s.sent) << s.value;
    }
}

// Every press starts the drag at the press point with both states cleared,
// also without Mouse Down and Mouse Up commands.
TEST_F(MouseHost, EveryPressStartsTheDragAfresh) {
    Params params = kActions;
    params[1].second = "";  // MouseDown
    params[2].second = "";  // MouseUp
    plugin("FeedMouseAction", params);
    mouse("1 1 300 300");
    mouse("1 1 305 300");  // 5 pixels from the press, not from any earlier point
    EXPECT_EQ(takeCommands(), Strings{});
    mouse("1 1 320 300");
    EXPECT_EQ(takeCommands(), Strings{"RENDERER*ACTION SET left"});
    mouse("1 0 320 300");
    mouse("1 1 500 500");
    mouse("1 1 505 500");
    EXPECT_EQ(takeCommands(), Strings{});
    mouse("1 1 520 500");  // the state was cleared by the press: left again
    EXPECT_EQ(takeCommands(), Strings{"RENDERER*ACTION SET left"});
}

// Click To Activate on: only MBUT<container id>; off: MBUT, every press.
TEST_F(MouseHost, ClickToActivateChoosesTheVariable) {
    const Id f = plugin("FeedMouseAction", kActions);
    write("MBUT=1 1 10 10;");
    EXPECT_EQ(takeCommands(), Strings{});
    set(f, "ClickToActivate", "0");
    write("MBUT=1 1 10 10;");
    EXPECT_EQ(takeCommands(), Strings{"RENDERER*ACTION SET down"});
    mouse("1 0 10 10");
    EXPECT_EQ(takeCommands(), Strings{});
}

// Values that are not four integers change nothing; a command line with a
// control character is refused with a message, quotes pass.
TEST_F(MouseHost, BadValuesAndCommandLines) {
    const Id f = plugin("FeedMouseAction", kActions);
    for (const char* bad : {"", "1 1 100", "x y z w", "1 1 99999999999 1"}) {
        mouse(bad);
        EXPECT_EQ(takeCommands(), Strings{}) << bad;
    }
    set(f, "DragLeft", "RENDERER*ACTION SET \"a b\"");
    set(f, "DragRight", "RENDERER*ACTION SET r\nMAIN*QUIT SET 1");
    testing::internal::CaptureStdout();
    mouse("1 1 100 100");
    mouse("1 1 120 100");
    mouse("1 1 80 100");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(takeCommands(), (Strings{"RENDERER*ACTION SET down", "RENDERER*ACTION SET \"a b\""}));
    EXPECT_NE(out.find("FeedMouseAction: value refused for a host command: control character"), std::string::npos)
        << out;
}

// "X Y" with Y Sensibility 2: five pixels up raise Y by 10; X follows the
// mouse one to one; Z keeps its value; a redraw for each move.
TEST_F(MouseHost, PositionFollowsTheMouseWithSensitivity) {
    place(button, {1, 2, 3});
    plugin("FeedMousePosition", {{"SensY", "2"}});
    const auto redraws = h->redraws(scene);
    mouse("1 1 100 100");
    EXPECT_EQ(position(button), (std::array<float, 3>{1, 2, 3}));
    mouse("1 1 100 95");
    EXPECT_EQ(position(button), (std::array<float, 3>{1, 12, 3}));
    mouse("1 1 107 95");
    EXPECT_EQ(position(button), (std::array<float, 3>{8, 12, 3}));
    EXPECT_EQ(h->redraws(scene), redraws + 2);
    mouse("1 0 107 95");  // without Snap the release leaves it there
    EXPECT_EQ(position(button), (std::array<float, 3>{8, 12, 3}));
    mouse("1 1 50 50");  // the next drag starts from the new place
    mouse("1 1 51 50");
    EXPECT_EQ(position(button), (std::array<float, 3>{9, 12, 3}));
}

// Each format moves its axes: horizontal times X Sensibility, upward times
// Y Sensibility (Y Z: horizontal to Y, upward to Z).
TEST_F(MouseHost, FormatsMoveTheirAxes) {
    const Id f = plugin("FeedMousePosition", {{"SensX", "2"}, {"SensY", "3"}});
    const struct {
        const char* format;
        std::array<float, 3> moved;
    } cases[] = {{"0", {7, 2, 3}}, {"1", {1, 8, 3}}, {"2", {1, 2, 9}},
                 {"3", {7, 8, 3}}, {"4", {7, 2, 9}}, {"5", {1, 8, 9}}};
    for (const auto& c : cases) {
        place(button, {1, 2, 3});
        set(f, "Format", c.format);
        mouse("1 1 100 100");
        mouse("1 1 103 98");
        EXPECT_EQ(position(button), c.moved) << "Format " << c.format;
        mouse("1 0 103 98");
    }
}

// With Snap the release moves each axis with a grid size above 0 to the
// nearest grid line; a size of 0 leaves that axis as it is.
TEST_F(MouseHost, ReleaseSnapsToTheGrid) {
    place(button, {0, 0, 0});
    plugin("FeedMousePosition",
           {{"Format", "3"}, {"Snap", "1"}, {"SnapOX", "0.5"}, {"SnapSX", "2"}, {"SnapSY", "0"}, {"SnapSZ", "1"}});
    place(button, {0, 0, 1.4f});
    mouse("1 1 100 100");
    mouse("1 1 103 93");  // to (3, 7, 1.4)
    EXPECT_EQ(position(button), (std::array<float, 3>{3, 7, 1.4f}));
    const auto redraws = h->redraws(scene);
    mouse("1 0 103 93");
    EXPECT_EQ(position(button), (std::array<float, 3>{2.5f, 7, 1}));
    EXPECT_EQ(h->redraws(scene), redraws + 1);
}

}  // namespace
}  // namespace tracking_test
