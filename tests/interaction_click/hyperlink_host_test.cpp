// The real FeedHyperlink in the stand-in host with an orthographic camera of
// one unit per pixel: exact picking, enter/over/leave, the published mouse,
// position and scale drags, the nearest of two draggers, the delayed-event
// queue and an instance deleted in the middle of a drag.
#include <cmath>
#include <string>

#include "fontis/FieldLookup.h"
#include "interaction_host.h"
#include "kestra/host_api.h"

namespace interaction_test {
namespace {

// Only Fontis and FeedHyperlink are loaded for this suite.
StandIn& hyperlinkHost() { return test_support::loadPlugins({"Fontis", "FeedHyperlink"}); }

class HyperlinkHost : public InteractionHost {
protected:
    void SetUp() override {
        hyperlinkHost();
        InteractionHost::SetUp();
        h->add_function(scene, "Fontis");
        {
            auto context = h->enter(kNone, scene);
            camera = _api__get_cameraid(1, "RENDERCAMERA", 91);
        }
        // x and y in pixels from the bottom-left corner; window z = (1 - z) / 2.
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The matrices are column-major: 2/1920 and 2/1080 scale, and the -1, -1 in the last
        // column shift. World x 150 gives NDC 150×2/1920 − 1 ≈ −0.844, which maps back to pixel
        // 150, so one world unit is one pixel.
        const float ortho[16] = {2.0f / 1920, 0, 0, 0, 0, 2.0f / 1080, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        h->set_camera_matrices(camera, view, ortho);
        // Box sits at 100,100 with a 100 by 100 bounding box, so it covers pixels 100–200 on both
        // axes and mouse(150, 150) lands in its middle.
        box = addBox("Box", 100, 100, 0, 0, 0, 0, 100, 100, 0);
        link = h->add_function(box, "FeedHyperlink");
        h->load(scene);
        create("log");
        write("log=");
        mouse(150, 150);
    }
    // The bounding box is local, and the position transform fetched from the container then places
    // it, so at scale 1 the covered pixels run from x0+x to x1+x.
    Id addBox(const std::string& name, float x, float y, float z, float x0, float y0, float z0, float x1, float y1,
              float z1) {
        const Id c = h->add_container(scene, name);
        auto context = h->enter(kNone, scene);
        const kestra_vertex min{x0, y0, z0}, max{x1, y1, z1};
        _api__container_set_bounding_box(c, &min, &max);
        kestra_id t = KESTRA_NO_ID;
        _api__container_get_position(c, &t);
        _api__set_position(t, x, y, z);
        return c;
    }
    // Reads one axis, 0 to 2, of the container's position or scaling through the transform id the
    // container hands back.
    float part(Id c, bool scaling, int axis) {
        auto context = h->enter(kNone, scene);
        kestra_id t = KESTRA_NO_ID;
        float v[3] = {0, 0, 0};
        if (scaling) {
            _api__container_get_scaling(c, &t);
            _api__get_scaling(t, &v[0], &v[1], &v[2]);
        } else {
            _api__container_get_position(c, &t);
            _api__get_position(t, &v[0], &v[1], &v[2]);
        }
        return v[axis];
    }
    // A second box with an instance of its own over the first one, nearer the camera.
    struct Dragger {
        Id box, link;
    };
    Dragger addFrontBox() {
        // z 0.5 gives window z (1 − 0.5)/2 = 0.25, against 0.5 for Box at z 0, so Front is the
        // nearer of the two.
        const Id front = addBox("Front", 100, 100, 0.5f, 0, 0, 0, 100, 100, 0);
        const Id frontLink = h->add_function(front, "FeedHyperlink");
        h->load(scene);
        return {front, frontLink};
    }
    // x and y counted from the bottom edge.
    void mouse(int x, int y) { h->set_mouse(x, 1080 - y); }
    // A frame, `button` pressed, the first drag frame, then the mouse moved to
    // (x, y) and a frame run; the button stays down.
    void pressAndDrag(int button, int x, int y) {
        h->run_frames(1);
        h->mouse_event(1, 1, button);
        h->run_frames(1);
        mouse(x, y);
        h->run_frames(1);
    }
    void set(Id fn, const std::string& name, const std::string& v) { setParam(fn, name, v); }
    Id camera = kNone, box = kNone, link = kNone;
};

TEST_F(HyperlinkHost, EntersOnceIsOverEveryFrameAndLeaves) {
    set(link, "mouseEnterAction", "log=$(log)E");
    set(link, "mouseOverAction", "log=$(log)o");
    set(link, "mouseLeaveAction", "log=$(log)L");
    // The first frame runs enter and over, and each later frame one more over, giving "Eooo".
    h->run_frames(3);
    EXPECT_EQ(value("log"), "Eooo");
    // 250 is past Box's right edge at 200, so the next frames run leave once and no over.
    mouse(250, 150);
    h->run_frames(2);
    EXPECT_EQ(value("log"), "EoooL");
}

TEST_F(HyperlinkHost, AFlatBoxIsHitThroughItsFrontFaceOnly) {
    struct Case {
        int x, y;
        bool over;
    };
    set(link, "mouseOverAction", "log=over");
    // 99 is one pixel left of the 100 edge, 201 is one above 200, and 199,101 is just inside a
    // corner. log is reset in each case, so only that frame shows.
    for (const Case& c : {Case{150, 150, true}, Case{99, 150, false}, Case{150, 201, false}, Case{199, 101, true}}) {
        write("log=-");
        mouse(c.x, c.y);
        h->run_frames(1);
        EXPECT_EQ(value("log"), c.over ? "over" : "-") << c.x << "," << c.y;
    }
}

TEST_F(HyperlinkHost, MousePublishedFromTheBottomEdge) {
    set(link, "mouseOverAction", "log=$(CLICK_Y) $(CLICK_XY)");
    mouse(150, 10);
    h->run_frames(1);
    // mouse() sent the host 1070, yet MY reads 10, because the published y counts from the bottom.
    // Nothing is dragged yet, so DRAGGED_CONT is #-1.
    EXPECT_EQ(value("MY"), "10");
    EXPECT_EQ(value("MX"), "150");
    EXPECT_EQ(value("MXY"), "150 10");
    EXPECT_EQ(value("MOUSE_DRAG"), "0");
    EXPECT_EQ(value("DRAGGED_CONT"), "#-1");
}

TEST_F(HyperlinkHost, PressAndReleaseRunTheirExpressions) {
    set(link, "mouseDownAction", "log=$(log)P$(CONTNAME)");
    set(link, "mouseUpAction", "log=$(log)R");
    h->run_frames(1);
    h->mouse_event(1, 1, 1);
    // The down expression runs inside mouse_event without a frame, and $(CONTNAME) gives the
    // instance's container, Box; the up expression waits for the next frame.
    EXPECT_EQ(value("log"), "PBox");
    EXPECT_EQ(value("MOUSE_CLICK"), "1");
    h->mouse_event(1, 0, 1);
    h->run_frames(1);
    EXPECT_EQ(value("log"), "PBoxR");
}

TEST_F(HyperlinkHost, PositionDragMovesByTheMouseInWorldUnits) {
    set(link, "dragPosition", "1");
    h->run_frames(1);
    h->mouse_event(1, 1, 1);
    EXPECT_EQ(value("MOUSE_DRAG"), "1");
    h->run_frames(1);  // the first drag frame
    // DRAGGED_CONT only names the box after the first drag frame.
    EXPECT_EQ(value("DRAGGED_CONT"), "#" + std::to_string(box));
    mouse(160, 145);
    h->run_frames(1);
    // At one unit per pixel, moving from 150,150 to 160,145 moves Box by +10, −5: 100 → 110 and
    // 100 → 95.
    EXPECT_NEAR(part(box, false, 0), 110.0f, 1e-3);
    EXPECT_NEAR(part(box, false, 1), 95.0f, 1e-3);
    h->mouse_event(1, 0, 1);
    EXPECT_EQ(value("MOUSE_DRAG"), "0");
    EXPECT_EQ(value("DRAGGED_CONT"), "#-1");
}

TEST_F(HyperlinkHost, PositionDragKeepsItsLimits) {
    set(link, "dragPosition", "1");
    set(link, "limitXPos", "1");
    set(link, "xMaxDragPos", "104");
    pressAndDrag(1, 170, 150);
    // Without the limit the 20-pixel move would put x at 120; xMaxDragPos clamps it to 104.
    EXPECT_NEAR(part(box, false, 0), 104.0f, 1e-3);
    h->mouse_event(1, 0, 1);
}

TEST_F(HyperlinkHost, ScaleGrowsToTheRightAndStaysOnTheDiagonal) {
    set(link, "dragScale", "1");
    pressAndDrag(3, 160, 140);  // right and down by the same amount
    EXPECT_FLOAT_EQ(part(box, true, 0), 1.0f);
    mouse(170, 150);  // to the right: grows
    h->run_frames(1);
    // The expected value is 1 + 20×50/10000 = 1.1, and y follows x so the scale stays uniform.
    EXPECT_FLOAT_EQ(part(box, true, 0), 1.0f + 20 * 50 / 10000.0f);
    EXPECT_FLOAT_EQ(part(box, true, 1), part(box, true, 0));
    h->mouse_event(1, 0, 3);
}

TEST_F(HyperlinkHost, OnlyTheNearerOfTwoOverlappingInstancesDrags) {
    const auto [front, frontLink] = addFrontBox();
    set(link, "dragPosition", "1");
    set(frontLink, "dragPosition", "1");
    pressAndDrag(1, 160, 150);
    // Only Front, nearer at window z 0.25, moves from 100 to 110, while Box stays at 100.
    EXPECT_NEAR(part(front, false, 0), 110.0f, 1e-3);
    EXPECT_NEAR(part(box, false, 0), 100.0f, 1e-3);
    h->mouse_event(1, 0, 1);
}

TEST_F(HyperlinkHost, DeletingTheDraggerMidDragFreesTheDrag) {
    const auto [front, frontLink] = addFrontBox();
    set(link, "dragPosition", "1");
    set(frontLink, "dragPosition", "1");
    h->run_frames(1);
    h->mouse_event(1, 1, 1);
    h->run_frames(1);
    // Front is deleted while its drag is held. After the release and a frame, a fresh press
    // reaches Box, which the 10-pixel move takes from 100 to 110.
    h->delete_container(front);  // unloaded while dragging
    h->mouse_event(1, 0, 1);
    h->run_frames(1);
    // The farther instance drags now: the nearer one's depth is gone with it.
    h->mouse_event(1, 1, 1);
    h->run_frames(1);
    mouse(160, 150);
    h->run_frames(1);
    EXPECT_NEAR(part(box, false, 0), 110.0f, 1e-3);
    h->mouse_event(1, 0, 1);
}

TEST_F(HyperlinkHost, SixDelayedEventsInOneFrameLoseTheSixth) {
    set(link, "delayClick", "1");
    set(link, "mouseDownAction", "log=$(log)P");
    h->run_frames(1);
    testing::internal::CaptureStdout();
    // Presses come at even i and releases at odd i: press, release, press, release, press,
    // release.
    for (int i = 0; i < 6; ++i) h->mouse_event(1, i % 2 == 0 ? 1 : 0, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    // The queue keeps five events; the sixth, a release, is dropped and Missing Event is printed
    // once.
    EXPECT_EQ(out, "Missing Event\n");
    EXPECT_EQ(value("log"), "");
    h->run_frames(1);
    // Nothing runs before the frame; then the five kept events run with their three presses,
    // giving "PPP".
    EXPECT_EQ(value("log"), "PPP");
}

TEST_F(HyperlinkHost, EvenParsesAgainAndAnswersOne) {
    set(link, "mouseOverAction", "log=x");
    // Packs "EVEN" the same way as code() in the FeedInteractive tests: 'E' in bits 24–31 down to
    // 'N' in bits 0–7.
    const std::uint64_t even = (std::uint64_t('E') << 24) | ('V' << 16) | ('E' << 8) | 'N';
    // EVEN replies 1, not the 77 passed in, and the over expression set before it runs on the next
    // frame.
    EXPECT_EQ(h->dispatch(link, even, 5, 77), 1u);
    h->run_frames(1);
    EXPECT_EQ(value("log"), "x");
}

TEST_F(HyperlinkHost, RotationDragTurnsAboutTheAxisAcrossTheMouse) {
    set(link, "dragRotation", "1");  // the middle button by default
    pressAndDrag(2, 160, 150);       // 10 px to the right: 5 degrees at sensitivity 50 about y
    float r[3] = {0, 0, 0};
    {
        auto context = h->enter(kNone, scene);
        kestra_id t = KESTRA_NO_ID;
        _api__container_get_rotation(box, &t);
        _api__get_rotation(t, &r[0], &r[1], &r[2]);
    }
    EXPECT_NEAR(r[0], 0.0f, 1e-3);
    EXPECT_NEAR(r[1], 5.0f, 1e-3);
    EXPECT_NEAR(r[2], 0.0f, 1e-3);
    h->mouse_event(1, 0, 2);
}

TEST_F(HyperlinkHost, ShiftAtThePressPushesInDepth) {
    set(link, "dragPosition", "1");
    h->run_frames(1);
    // Shift, virtual key 16, goes down before the press, so this whole drag pushes in depth; it is
    // released only after the button.
    h->key_event(1, 16);
    h->mouse_event(1, 1, 1);
    h->run_frames(1);
    mouse(150, 170);  // vertical movement does nothing
    h->run_frames(1);
    EXPECT_NEAR(part(box, false, 0), 100.0f, 1e-3);
    EXPECT_NEAR(part(box, false, 1), 100.0f, 1e-3);
    EXPECT_NEAR(part(box, false, 2), 0.0f, 1e-3);
    mouse(170, 170);  // horizontal movement changes the depth only
    h->run_frames(1);
    EXPECT_NEAR(part(box, false, 0), 100.0f, 1e-3);
    EXPECT_GT(std::abs(part(box, false, 2)), 1e-3);
    h->mouse_event(1, 0, 1);
    h->key_event(0, 16);
}

TEST_F(HyperlinkHost, TheFirstExpressionSendsTheFieldName) {
    set(link, "FieldName", "card");
    set(link, "mouseOverAction", "log=x");
    // Dropping setup's commands leaves only what the two frames send: one SET of FieldName to
    // card, addressed by Box's id.
    takeCommands();
    h->run_frames(2);
    const auto sent = takeCommands();
    EXPECT_EQ(count(sent, "0 #" + std::to_string(box) + "*FUNCTION*FeedHyperlink*FieldName SET card"), 1);
}

// Row has no bounding box of its own. With 0–100 boxes, Left covers x 300–400 and Right 500–600,
// so 350 is over Left, 550 over Right and 450 over the gap.
TEST_F(HyperlinkHost, SearchChildrenFindsTheChildUnderTheMouse) {
    const Id row = h->add_container(scene, "Row");
    const Id left = h->add_container(row, "Left");
    const Id right = h->add_container(row, "Right");
    {
        auto context = h->enter(kNone, scene);
        const kestra_vertex min{0, 0, 0}, max{100, 100, 0};
        for (Id c : {left, right}) _api__container_set_bounding_box(c, &min, &max);
        kestra_id t = KESTRA_NO_ID;
        _api__container_get_position(left, &t);
        _api__set_position(t, 300, 100, 0);
        _api__container_get_position(right, &t);
        _api__set_position(t, 500, 100, 0);
    }
    const Id rowLink = h->add_function(row, "FeedHyperlink");
    h->load(scene);
    set(rowLink, "searchChildren", "1");
    set(rowLink, "mouseEnterAction", "log=$(log)E$(CONTNAME)$(CHILD)");
    set(rowLink, "mouseLeaveAction", "log=$(log)L$(CONTNAME)$(CHILD)");
    mouse(350, 150);
    h->run_frames(1);
    // $(CONTNAME) and $(CHILD) name the child that was hit, Left with index 0; moving to Right
    // leaves Left before entering Right with index 1.
    EXPECT_EQ(value("log"), "ELeft0");
    mouse(550, 150);
    h->run_frames(1);
    EXPECT_EQ(value("log"), "ELeft0LLeft0ERight1");
    mouse(450, 150);
    h->run_frames(1);
    EXPECT_EQ(value("log"), "ELeft0LLeft0ERight1LRight1");
}

TEST_F(HyperlinkHost, ThePositionDragAsksTheDepthBufferWhenChosen) {
    set(link, "dragPosition", "1");
    set(link, "useDropZBufferValue", "1");
    // 930 is 1080 − 150, the host's y for mouse(150, 150).
    h->set_pick(150, 930, box, 0.3f);
    h->run_frames(1);
    h->mouse_event(1, 1, 1);
    takeCommands();
    h->run_frames(1);
    // The depth query goes out once, on the first drag frame, at that host point.
    EXPECT_EQ(count(takeCommands(), "0 RENDERER DROPZ 150 930"), 1);
    mouse(160, 150);
    h->run_frames(1);
    EXPECT_NEAR(part(box, false, 0), 110.0f, 1e-3);
    // x follows the 10-pixel move, while z stays 0 with the 0.3 depth answer.
    EXPECT_NEAR(part(box, false, 2), 0.0f, 1e-3);
    h->mouse_event(1, 0, 1);
}

TEST_F(HyperlinkHost, ATouchHitCountsAsAPress) {
    set(link, "mouseDownAction", "log=$(log)P");
    set(link, "mouseUpAction", "log=$(log)R");
    h->run_frames(1);
    // touch_hit runs the down expression at once; the later mouse release ends the touch's press,
    // and the up expression runs on the next frame.
    h->touch_hit(link);
    EXPECT_EQ(value("log"), "P");
    h->mouse_event(1, 0, 1);  // the release of the touch's press
    h->run_frames(1);
    EXPECT_EQ(value("log"), "PR");
}

TEST_F(HyperlinkHost, TheInstanceUnderTheReleaseSeesTheDrop) {
    const auto [front, frontLink] = addFrontBox();
    set(frontLink, "dragPosition", "1");
    set(frontLink, "dropType", "1");
    set(link, "mouseDropAction", "log=dropped");
    pressAndDrag(1, 160, 150);
    h->mouse_event(1, 0, 1);
    // Releasing over Box publishes the dragged Front and its dropType at once. Box's drop
    // expression waits a frame, and a frame after that DROPPED_CONT reads -1 without the #.
    EXPECT_EQ(value("DROPPED_CONT"), "#" + std::to_string(front));
    EXPECT_EQ(value("DROP_TYPE"), "1");
    h->run_frames(1);
    EXPECT_EQ(value("log"), "dropped");
    h->run_frames(1);
    EXPECT_EQ(value("DROPPED_CONT"), "-1");
}

TEST_F(HyperlinkHost, AZeroScaleStaysFiniteInScaleAndPositionDrags) {
    // The box is picked through another container's box, so a container
    // scaled to 0 in x can still be pressed.
    const Id other = addBox("Other", 100, 100, 0, 0, 0, 0, 100, 100, 0);
    {
        auto context = h->enter(kNone, scene);
        kestra_id t = KESTRA_NO_ID;
        _api__container_get_scaling(box, &t);
        _api__set_scaling(t, 0, 1, 1);
    }
    set(link, "useOtherContainersBoundingBox", "1");
    set(link, "otherContainer", "#" + std::to_string(other));
    set(link, "dragScale", "1");
    set(link, "dragPosition", "1");
    set(link, "mouseOverAction", "log=over");
    h->run_frames(1);
    ASSERT_EQ(value("log"), "over");
    // Button 3 drags the scale and button 1 the position, each moved 20 pixels to the right.
    for (int button : {3, 1}) {
        mouse(150, 150);
        pressAndDrag(button, 170, 150);
        h->mouse_event(1, 0, button);
        EXPECT_FLOAT_EQ(part(box, true, 0), 0.0f) << "button " << button;
        EXPECT_FLOAT_EQ(part(box, true, 1), 1.0f) << "button " << button;
    }
    // A matrix scaled to 0 has no inverse: the position drag leaves the
    // container where it was instead of writing a non-number.
    EXPECT_FLOAT_EQ(part(box, false, 0), 100.0f);
    EXPECT_FLOAT_EQ(part(box, false, 1), 100.0f);
}

}  // namespace
}  // namespace interaction_test
