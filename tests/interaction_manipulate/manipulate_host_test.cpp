// The real FeedManipulate in the stand-in host: registration, the editor's
// show/hide, moves in 3D and 2D with limits, rotations and scaling with their
// sensitivities, virtual changes into the pool, hot areas, the single-button
// mode and the off-air case.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "FeedManipulateParams.h"
#include "manipulate_host.h"

namespace manipulate_test {
namespace {

using feed_manipulate::FeedManipulateParams;
using feed_manipulate::Param;

// One pixel of the identity camera in a 1920 x 1080 window, in units.
constexpr float kPixelX = 2.0f / 1920.0f;
constexpr float kPixelY = 2.0f / 1080.0f;

TEST_F(ManipulateHost, RegistersThirtyEightParametersInA304ByteBlock) {
    const kestra::host::PluginClass* cls = h->plugin("FeedManipulate");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->type, 2);
    EXPECT_EQ(cls->folder, "Data");
    EXPECT_TRUE(cls->persistent);
    EXPECT_EQ(cls->block_size, 304);
    ASSERT_EQ(cls->params.size(), 38u);
    EXPECT_EQ(cls->params[0].name, "onlyVirtual");
    EXPECT_EQ(cls->params[11].label, " Limit Move X");
    EXPECT_EQ(cls->params[12].label, "  Move Min X");
    EXPECT_EQ(cls->params[37].name, "showBBox");
    // The plug-in's own list counts from 0, the host from 1: translated by position.
    EXPECT_EQ(FeedManipulateParams::idOfNumber(13), Param::moveMinX);
    EXPECT_EQ(FeedManipulateParams::idOfNumber(1), Param::onlyVirtual);
    EXPECT_EQ(FeedManipulateParams::idOfNumber(38), Param::showBBox);
    EXPECT_EQ(FeedManipulateParams::idOfNumber(39), Param::Count);
}

TEST_F(ManipulateHost, TheEditorShowsWhatTheSwitchesAllow) {
    const Id c = manipulated("Box", {{"isMoveable", "1"}, {"movement", "1"}, {"limitMoveX", "1"}});
    h->clear_logs();
    h->gui_status(functions[c]);
    std::map<std::string, int> shown;
    for (const auto& r : h->gui())
        if (r.call == "evSendGuiParameterShow") shown[r.name] = r.value;
    EXPECT_EQ(shown["virtualPositionFieldName"], 0);
    EXPECT_EQ(shown["movement"], 1);
    EXPECT_EQ(shown["moveMinX"], 1);
    EXPECT_EQ(shown["moveMinY"], 0);
    EXPECT_EQ(shown["limitMoveZ"], 0);  // 2D has no Z
    EXPECT_EQ(shown["rotationSensitivity"], 0);
    EXPECT_EQ(shown["showBBox"], 0);
}

struct MoveCase {
    const char* name;
    std::map<std::string, std::string> params;
    Xyz start;
    int toX, toY;
    bool shift;
    Xyz expected;
};

class Moves : public ManipulateHost, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, FollowTheMouse) {
    const MoveCase& m = GetParam();
    auto params = m.params;
    params["isMoveable"] = "1";
    const Id c = manipulated("Box", params);
    setPosition(c, m.start);
    h->set_key(16, m.shift);
    dragFrom(c, 960, 540, m.toX, m.toY);
    expectNear(position(c), m.expected);
    // The release ends the drag.
    release();
    h->set_mouse(1500, 100);
    h->run_frames(2);
    expectNear(position(c), m.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Moves, ::testing::Values(
    MoveCase{"Right3D", {}, {0, 0, 0}, 970, 540, false, {10 * kPixelX, 0, 0}},
    MoveCase{"Right2D", {{"movement", "1"}}, {0, 0, 0}, 970, 540, false, {10 * kPixelX, 0, 0}},
    MoveCase{"Down3D", {}, {0, 0, 0}, 960, 550, false, {0, -10 * kPixelY, 0}},
    MoveCase{"FromTheStartPosition2D", {{"movement", "1"}}, {5, 1, 0}, 970, 540, false, {5 + 10 * kPixelX, 1, 0}},
    MoveCase{"FromTheStartPosition3D", {}, {5, 1, 2}, 970, 550, false, {5 + 10 * kPixelX, 1 - 10 * kPixelY, 2}},
    MoveCase{"LimitX", {{"limitMoveX", "1"}, {"moveMaxX", "0.005"}}, {0, 0, 0}, 970, 540, false, {0.005f, 0, 0}},
    MoveCase{"LimitYMinimum", {{"limitMoveY", "1"}, {"moveMinY", "-0.01"}}, {0, 0, 0}, 960, 550, false, {0, -0.01f, 0}},
    MoveCase{"LimitOffLeavesItFree", {{"moveMaxX", "0.005"}}, {0, 0, 0}, 970, 540, false, {10 * kPixelX, 0, 0}},
    // Shift at the pick: left and right move along the line of sight.
    MoveCase{"ShiftMovesInDepth", {}, {0, 0, 0}, 970, 540, true, {0, 0, -0.05f}},
    MoveCase{"DepthLimit3D", {{"limitMoveZ", "1"}, {"moveMinZ", "-0.01"}}, {0, 0, 0}, 970, 540, true, {0, 0, -0.01f}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });
// clang-format on

// Under a parent tilted 60 degrees about x, a drag down moves a 3D container
// at the picked depth (partly into the parent's z) and a 2D one along the
// parent's own plane, where the mouse ray meets it.
TEST_F(ManipulateHost, OnATiltedParent2DStaysInThePlaneAnd3DKeepsTheDepth) {
    const float d = -10 * kPixelY;
    const float c = std::cos(60.0f * 3.14159265f / 180.0f), s = std::sin(60.0f * 3.14159265f / 180.0f);
    struct Case {
        const char* movement;
        Xyz expected;
    };
    for (const Case& m : {Case{"3D", {0, c * d, -s * d}}, Case{"2D", {0, d / c, 0}}}) {
        const Id parent = h->add_container(scene, std::string("Tilted") + m.movement);
        kestra_id t = KESTRA_NO_ID;
        ASSERT_EQ(_api__container_get_rotation(parent, &t), 1);
        _api__set_rotation(t, 60, 0, 0);
        const Id c2 = manipulated("Box", {{"isMoveable", "1"}, {"movement", m.movement}}, parent);
        dragFrom(c2, 960, 540, 960, 550);
        SCOPED_TRACE(m.movement);
        expectNear(position(c2), m.expected);
        release();
        h->run_frames(1);
    }
}

// A container turned about all three axes and scaled unevenly moves exactly
// as far as the mouse: the move takes its own turn and scaling out again in
// the order the host composes them.
TEST_F(ManipulateHost, ATurnedAndScaledContainerMovesWithoutDrift) {
    for (const char* movement : {"3D", "2D"}) {
        SCOPED_TRACE(movement);
        const Id box = manipulated(std::string("Turned") + movement, {{"isMoveable", "1"}, {"movement", movement}});
        kestra_id t = KESTRA_NO_ID;
        ASSERT_EQ(_api__container_get_rotation(box, &t), 1);
        _api__set_rotation(t, 30, 20, 90);
        ASSERT_EQ(_api__container_get_scaling(box, &t), 1);
        _api__set_scaling(t, 2, 3, 4);
        dragFrom(box, 960, 540, 970, 550);
        expectNear(position(box), {10 * kPixelX, -10 * kPixelY, 0});
        release();
        h->run_frames(1);
    }
}

TEST_F(ManipulateHost, NothingMovesWithoutTheSwitchOrOffAir) {
    const Id still = manipulated("Still", {});
    dragFrom(still, 960, 540, 990, 540);
    expectNear(position(still), {0, 0, 0});
    release();

    const Id box = manipulated("Box", {{"isMoveable", "1"}});
    h->set_on_air(false);
    dragFrom(box, 960, 540, 990, 540);
    expectNear(position(box), {0, 0, 0});
}

// Events of kind 2 choose no operation: no pick follows and nothing moves,
// though the picking service still holds the box from the click before.
TEST_F(ManipulateHost, AnEventOfKindTwoStartsNoDrag) {
    const Id box = manipulated("Box", {{"isMoveable", "1"}});
    pressOn(box, 960, 540);
    h->run_frames(1);
    release();
    h->run_frames(1);
    h->mouse_event(2, 1, 1, 300);
    h->run_frames(1);
    h->set_mouse(990, 540);
    h->run_frames(1);
    expectNear(position(box), {0, 0, 0});
}

TEST_F(ManipulateHost, AClickOnEmptySpaceDragsNothing) {
    const Id box = manipulated("Box", {{"isMoveable", "1"}});
    dragFrom(kNone, 960, 540, 990, 540);
    expectNear(position(box), {0, 0, 0});
}

struct RotateCase {
    const char* name;
    std::map<std::string, std::string> params;
    bool alt, ctrl;
    int toX, toY;
    Xyz expected;
};

class Rotations : public ManipulateHost, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(Rotations, TurnBySensitivity) {
    const RotateCase& r = GetParam();
    auto params = r.params;
    params["isRotationable"] = "1";
    const Id c = manipulated("Box", params);
    pressOn(c, 960, 540, 2);
    h->run_frames(1);  // the pick, and the pivot's place on the window
    h->set_key(18, r.alt);
    h->set_key(17, r.ctrl);
    h->set_mouse(r.toX, r.toY);
    h->run_frames(1);
    expectNear(rotation(c), r.expected, 2e-3f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Rotations, ::testing::Values(
    RotateCase{"RightTurnsAboutY", {}, false, false, 961, 540, {0, 0.5f, 0}},
    RotateCase{"DownTurnsAboutX", {}, false, false, 960, 541, {0.5f, 0, 0}},
    RotateCase{"AltIsAHundredTimesFaster", {}, true, false, 961, 540, {0, 50, 0}},
    RotateCase{"CtrlIsAHundredTimesSlower", {}, false, true, 961, 540, {0, 0.005f, 0}},
    RotateCase{"Sensitivity", {{"rotationSensitivity", "100"}}, false, false, 961, 540, {0, 1, 0}},
    RotateCase{"Limited", {{"limitRotateY", "1"}, {"rotMaxY", "30"}}, true, false, 961, 540, {0, 30, 0}}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });
// clang-format on

// A container scaled to 0 along x has a frame without an inverse: a turn and
// a move leave it as it is rather than writing NaN.
TEST_F(ManipulateHost, AFlatContainerStaysFinite) {
    const Id c = manipulated("Flat", {{"isRotationable", "1"}, {"isMoveable", "1"}});
    setScaling(c, {0, 1, 1});
    dragFrom(c, 960, 540, 961, 540, 2);
    expectNear(rotation(c), {0, 0, 0});
    release(2);
    dragFrom(c, 960, 540, 970, 540, 1);
    expectNear(position(c), {0, 0, 0});
}

struct ScaleCase {
    const char* name;
    std::map<std::string, std::string> params;
    Xyz start;
    bool alt;
    int toX, toY;
    Xyz expected;
};

class Scales : public ManipulateHost, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(Scales, GrowAndShrink) {
    const ScaleCase& s = GetParam();
    auto params = s.params;
    params["isScaleable"] = "1";
    const Id c = manipulated("Box", params);
    setScaling(c, s.start);
    h->set_key(18, s.alt);
    dragFrom(c, 960, 540, s.toX, s.toY, 3);
    const Xyz got = scaling(c);
    for (float v : got) EXPECT_TRUE(std::isfinite(v));
    expectNear(got, s.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Scales, ::testing::Values(
    ScaleCase{"RightGrowsInProportion", {}, {1, 2, 1}, false, 1060, 540, {1.5f, 3, 1.5f}},
    ScaleCase{"DownShrinks", {}, {1, 2, 1}, false, 960, 640, {1 / 1.5f, 2 / 1.5f, 1 / 1.5f}},
    ScaleCase{"AltIsAHundredTimesFaster", {}, {1, 1, 1}, true, 970, 540, {6, 6, 6}},
    ScaleCase{"WithoutAltTheSameWayIsSmall", {}, {1, 1, 1}, false, 970, 540, {1.05f, 1.05f, 1.05f}},
    ScaleCase{"Limited", {{"limitScale", "1"}}, {1, 2, 1}, true, 970, 540, {2, 4, 2}},
    ScaleCase{"Sensitivity", {{"scaleSensitivity", "100"}}, {1, 1, 1}, false, 1060, 540, {2, 2, 2}},
    ScaleCase{"AStartXOfZeroGivesNoNaN", {}, {0, 2, 3}, false, 1060, 540, {0, 3, 4.5f}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });
// clang-format on

// "Polar" navigation: the left button turns, the middle button turns about
// the line of sight, the right button moves along it.
TEST_F(ManipulateHost, PolarNavigationTurnsAndMovesInDepth) {
    struct Case {
        int button;
        Xyz rotation, position;
    };
    for (const Case& p :
         {Case{1, {0, 0.5f, 0}, {0, 0, 0}}, Case{2, {0, 0, 0.5f}, {0, 0, 0}}, Case{3, {0, 0, 0}, {0, 0, -0.05f}}}) {
        SCOPED_TRACE(p.button);
        const Id c = manipulated("Polar" + std::to_string(p.button),
                                 {{"navigationModel", "Polar"}, {"isMoveable", "1"}, {"isRotationable", "1"}});
        dragFrom(c, 960, 540, p.button == 3 ? 970 : 961, 540, p.button);
        expectNear(rotation(c), p.rotation, 2e-3f);
        expectNear(position(c), p.position);
        release(p.button);
        h->run_frames(1);
    }
}

TEST_F(ManipulateHost, SingleButtonScaleScalesWithAnyButton) {
    const Id c = manipulated(
        "Box", {{"singleButton", "1"}, {"singleButtonMode", "Scale"}, {"isMoveable", "1"}, {"isScaleable", "1"}});
    dragFrom(c, 960, 540, 1060, 540, 1);
    expectNear(scaling(c), {1.5f, 1.5f, 1.5f});
    expectNear(position(c), {0, 0, 0});
}

TEST_F(ManipulateHost, ABouncedPressKeepsTheDragGoing) {
    const Id c = manipulated("Box", {{"isMoveable", "1"}});
    pressOn(c, 960, 540, 1, 100);
    h->run_frames(1);
    h->mouse_event(0, 1, 1, 105);  // the same press again
    h->set_mouse(970, 540);
    h->run_frames(1);
    expectNear(position(c), {10 * kPixelX, 0, 0});
}

// The scene's picking service deleted: the first press makes it anew, every
// live instance announces itself to it once, and that press drags.
TEST_F(ManipulateHost, APickingServiceMadeAnewHearsFromEveryInstanceAndThePressDrags) {
    const Id c = manipulated("Box", {{"isMoveable", "1"}});
    const Id other = manipulated("Other", {{"isMoveable", "1"}});
    const Id old = h->function(scene, "FeedInteractive");
    ASSERT_NE(old, kNone);
    // A press on the other container leaves its pick as the service's last one.
    dragFrom(other, 100, 100, 100, 100);
    release();
    h->run_frames(1);
    h->delete_function(old);
    ASSERT_EQ(h->function(scene, "FeedInteractive"), kNone);

    dragFrom(c, 960, 540, 970, 540);
    const Id made = h->function(scene, "FeedInteractive");
    ASSERT_NE(made, kNone);
    EXPECT_NE(made, old);
    // The count the service keeps is one per live instance.
    const auto announced = std::count_if(h->dispatches().begin(), h->dispatches().end(), [&](const auto& d) {
        return d.target == made && d.code == code('A', 'M', 'A', 'N');
    });
    EXPECT_EQ(announced, 2);
    expectNear(position(c), {10 * kPixelX, 0, 0});
    expectNear(position(other), {0, 0, 0});
}

std::vector<std::string> dataTexts(const StandIn& host) {
    std::vector<std::string> out;
    for (const auto& d : host.dispatches())
        if (d.code == code('D', 'A', 'T', 'A')) out.push_back(d.text);
    return out;
}

TEST_F(ManipulateHost, VirtualModeWritesTheDifferenceIntoThePoolAndLeavesTheContainer) {
    const Id c = manipulated("Ghost", {{"onlyVirtual", "1"}, {"isMoveable", "1"}, {"virtualPositionFieldName", "pos"}});
    create("pos");
    h->record_dispatch_text(code('D', 'A', 'T', 'A'));
    dragFrom(c, 480, 540, 1440, 540);
    expectNear(position(c), {0, 0, 0});
    EXPECT_EQ(value("pos"), "1.000000 0.000000 0.000000");
    h->run_frames(1);  // at rest: no difference
    EXPECT_EQ(value("pos"), "0.000000 0.000000 0.000000");
    // Two equal steps write the same text twice.
    h->set_mouse(1536, 540);
    h->run_frames(1);
    h->set_mouse(1632, 540);
    h->run_frames(1);
    EXPECT_EQ(dataTexts(*h),
              (std::vector<std::string>{"pos=1.000000 0.000000 0.000000;", "pos=0.000000 0.000000 0.000000;",
                                        "pos=0.100000 0.000000 0.000000;", "pos=0.100000 0.000000 0.000000;"}));
    h->record_dispatch_text(code('D', 'A', 'T', 'A'), false);
}

// A virtual turn goes to the rotation field as the change of each frame: one
// pixel to the right turns 0.5 degrees about y, twice.
TEST_F(ManipulateHost, VirtualRotationWritesEachFramesTurnIntoThePool) {
    const Id c =
        manipulated("Ghost", {{"onlyVirtual", "1"}, {"isRotationable", "1"}, {"virtualRotationFieldName", "turn"}});
    h->record_dispatch_text(code('D', 'A', 'T', 'A'));
    pressOn(c, 960, 540, 2);
    h->run_frames(1);  // the pick and the pivot
    for (int x : {961, 962}) {
        h->set_mouse(x, 540);
        h->run_frames(1);
    }
    const std::vector<std::string> sent = dataTexts(*h);
    ASSERT_EQ(sent.size(), 2u);
    for (const std::string& text : sent) {
        SCOPED_TRACE(text);
        Xyz turn{};
        ASSERT_EQ(std::sscanf(text.c_str(), "turn=%f %f %f;", &turn[0], &turn[1], &turn[2]), 3);
        expectNear(turn, {0, 0.5f, 0}, 2e-3f);
    }
    expectNear(rotation(c), {0, 0, 0});
    h->record_dispatch_text(code('D', 'A', 'T', 'A'), false);
}

TEST_F(ManipulateHost, VirtualScalingStartsFromTheContainersAtEveryDrag) {
    const Id c = manipulated("Ghost", {{"onlyVirtual", "1"}, {"isScaleable", "1"}, {"virtualScaleFieldName", "size"}});
    create("size");
    dragFrom(c, 960, 540, 1060, 540, 3);
    EXPECT_EQ(value("size"), "0.500000 0.500000 0.500000");
    release(3);
    dragFrom(c, 960, 540, 1060, 540, 3);
    EXPECT_EQ(value("size"), "0.500000 0.500000 0.500000");
    expectNear(scaling(c), {1, 1, 1});
}

TEST_F(ManipulateHost, AVirtualChangeWithoutAFieldNameAssignsNothing) {
    const Id c = manipulated("Ghost", {{"onlyVirtual", "1"}, {"isMoveable", "1"}});
    h->record_dispatch_text(code('D', 'A', 'T', 'A'));
    dragFrom(c, 480, 540, 1440, 540);
    EXPECT_EQ(dataTexts(*h), std::vector<std::string>{"=1.000000 0.000000 0.000000;"});
    expectNear(position(c), {0, 0, 0});
    h->record_dispatch_text(code('D', 'A', 'T', 'A'), false);
}

TEST_F(ManipulateHost, AHotAreaAnswersAreaAndDragsTheOwnContainer) {
    const Id hot = h->add_container(scene, "Hot");
    const Id part = h->add_container(hot, "Part");
    const Id own = manipulated("Own", {{"isMoveable", "1"}, {"otherContainerIsHotArea", "1"}, {"hotArea", "Hot"}});
    const Id plain = manipulated("Plain", {});
    EXPECT_EQ(h->dispatch(functions[own], code('A', 'R', 'E', 'A'), 0, 0), hot);
    EXPECT_EQ(h->dispatch(functions[plain], code('A', 'R', 'E', 'A'), 0, 0), plain);

    dragFrom(part, 960, 540, 970, 540);  // a click below the hot area counts
    expectNear(position(own), {10 * kPixelX, 0, 0});
    expectNear(position(hot), {0, 0, 0});
    release();

    // The own container is no longer what a click on it drags.
    dragFrom(own, 960, 540, 980, 540);
    expectNear(position(own), {10 * kPixelX, 0, 0});
}

TEST_F(ManipulateHost, AClickBelowTheContainerDragsIt) {
    const Id box = manipulated("Box", {{"isMoveable", "1"}});
    const Id child = h->add_container(box, "Child");
    dragFrom(child, 960, 540, 970, 540);
    expectNear(position(box), {10 * kPixelX, 0, 0});
    expectNear(position(child), {0, 0, 0});
}

}  // namespace
}  // namespace manipulate_test
