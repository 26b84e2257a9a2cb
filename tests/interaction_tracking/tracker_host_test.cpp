// The real FeedObjectTracker in the stand-in host: the text of each format and
// track type, writes only on change, 'SVAL' into the structures above or a
// remote one, a container without a bounding box and hidden containers.
#include <string>

#include "test_support/recording_handler.h"
#include "tracking_host.h"

namespace tracking_test {
namespace {

class TrackerHost : public TrackingHost {
protected:
    void SetUp() override {
        TrackingHost::SetUp();
        item = box("Item");
    }
    Id tracker(Id on, const Params& params) {
        const Id t = add(on, "FeedObjectTracker", params);
        h->load(scene);
        return t;
    }

    Id item = kNone;
};

// The edge case of the format rules: (1, 1, 1) scaled by 2 and offset by
// (1, 2, 3) gives 3, 4 and 5; each format picks its axes in the order X, Y, Z.
TEST_F(TrackerHost, FormatsPickScaledAndOffsetAxes) {
    place(item, {1, 1, 1});
    const Id t = tracker(item, {{"DestField", "pos"},
                                {"alwaysUpdate", "1"},
                                {"offX", "1"},
                                {"offY", "2"},
                                {"offZ", "3"},
                                {"scaleX", "2"},
                                {"scaleY", "2"},
                                {"scaleZ", "2"}});
    const struct {
        const char* format;
        const char* text;
    } cases[] = {{"0", "3.00"},      {"1", "4.00"},      {"2", "5.00"},          {"3", "3.00 4.00"},
                 {"4", "3.00 5.00"}, {"5", "4.00 5.00"}, {"6", "3.00 4.00 5.00"}};
    for (const auto& c : cases) {
        set(t, "Format", c.format);
        h->run_frames(1);
        EXPECT_EQ(value("pos"), c.text) << "Format " << c.format;
    }
}

// Each track type on a child of a moved, turned and scaled parent, with and
// without absolute values.
TEST_F(TrackerHost, TrackTypesReadTheirProperty) {
    const Id parent = box("Parent");
    const Id child = box("Child", parent);
    place(parent, {10, 20, 30});
    scale(parent, {2, 2, 2});
    place(child, {1, 2, 3});
    turn(child, {5, 10, 15});
    scale(child, {3, 3, 3});
    setBox(child, {-1, -2, -3}, {1, 2, 3});
    const Id t = tracker(child, {{"DestField", "v"}, {"alwaysUpdate", "1"}});
    // The parent turns only for the last rotation case (a turn moves the position).
    const struct {
        const char* type;
        const char* absolute;
        float parentTurn;
        const char* text;
    } cases[] = {
        {"0", "0", 0, "1.00 2.00 3.00"}, {"0", "1", 0, "12.00 24.00 36.00"}, {"1", "0", 0, "5.00 10.00 15.00"},
        {"2", "0", 0, "3.00 3.00 3.00"}, {"2", "1", 0, "6.00 6.00 6.00"},    {"3", "0", 0, "2.00 4.00 6.00"},
        {"5", "0", 0, "1.00 1.00 1.00"}, {"1", "1", 1, "6.00 11.00 16.00"},
    };
    for (const auto& c : cases) {
        turn(parent, {c.parentTurn, c.parentTurn, c.parentTurn});
        set(t, "type", c.type);
        set(t, "absolute", c.absolute);
        h->run_frames(1);
        EXPECT_EQ(value("v"), c.text) << "type " << c.type << " absolute " << c.absolute;
    }
}

// The screen position projects the absolute position with the render camera
// onto the window and counts y from the top edge.
TEST_F(TrackerHost, ScreenPositionCountsFromTheTopEdge) {
    kestra_id camera = KESTRA_NO_ID;
    {
        auto context = h->enter(kNone, scene);
        camera = _api__get_cameraid(1, "RENDERCAMERA", 91);
    }
    // One unit per pixel from the bottom-left corner.
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float ortho[16] = {2.0f / 1920, 0, 0, 0, 0, 2.0f / 1080, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    h->set_camera_matrices(camera, view, ortho);
    const Id parent = box("Parent");
    const Id child = box("Child", parent);
    place(parent, {100, 200, 0});
    place(child, {20, 30, 0});
    tracker(child, {{"DestField", "screen"}, {"type", "4"}, {"Format", "3"}});
    h->run_frames(1);
    EXPECT_EQ(value("screen"), "120.00 850.00");
}

// A point in the camera's plane (w = 0) has no screen position: the frame
// writes nothing, even with Always Update on, and the last text stays until
// the point projects again.
TEST_F(TrackerHost, ScreenPositionOfAPointInTheCameraPlaneWritesNothing) {
    kestra_id camera = KESTRA_NO_ID;
    {
        auto context = h->enter(kNone, scene);
        camera = _api__get_cameraid(1, "RENDERCAMERA", 91);
    }
    // A perspective camera at the origin looking down -z: w is the depth.
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float perspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.2f, 0};
    h->set_camera_matrices(camera, view, perspective);
    DataField* dest = field("plane");
    ASSERT_NE(dest, nullptr);
    RecordingHandler notices("watch");
    dest->registerHandler(&notices);
    place(item, {0, 0, -10});
    tracker(item, {{"DestField", "plane"}, {"type", "4"}, {"Format", "3"}, {"alwaysUpdate", "1"}});
    h->run_frames(1);
    const std::string inFront = value("plane");
    const std::size_t writes = notices.log().size();
    ASSERT_GE(writes, 1u);

    place(item, {3, 4, 0});
    h->run_frames(3);
    EXPECT_EQ(notices.log().size(), writes);
    EXPECT_EQ(value("plane"), inFront);

    place(item, {0, 0, -5});
    h->run_frames(1);
    EXPECT_GT(notices.log().size(), writes);
    EXPECT_EQ(value("plane"), inFront);  // the same window centre, nearer
}

// With Always Update off a container at rest is written once; a move writes
// again; with it on every frame writes.
TEST_F(TrackerHost, WritesOnlyWhenAValueChanges) {
    place(item, {4, 5, 6});
    DataField* dest = field("rest");
    ASSERT_NE(dest, nullptr);
    RecordingHandler notices("watch");
    dest->registerHandler(&notices);
    const Id t = tracker(item, {{"DestField", "rest"}});
    h->run_frames(3);
    EXPECT_EQ(notices.log().size(), 1u);
    EXPECT_EQ(value("rest"), "4.00 5.00 6.00");

    place(item, {4, 5, 7});
    h->run_frames(2);
    EXPECT_EQ(notices.log().size(), 2u);
    EXPECT_EQ(value("rest"), "4.00 5.00 7.00");

    // A parameter change shows the new text at once, the container at rest.
    set(t, "offX", "1");
    EXPECT_EQ(notices.log().size(), 3u);
    EXPECT_EQ(value("rest"), "5.00 5.00 7.00");
    h->run_frames(2);
    EXPECT_EQ(notices.log().size(), 3u);

    set(t, "alwaysUpdate", "1");
    const std::size_t before = notices.log().size();
    h->run_frames(2);
    EXPECT_EQ(notices.log().size(), before + 2);
    dest->unregisterHandler(&notices);
}

// With the object container the text goes as 'SVAL' "DestField||||text" into
// the FeedStructure or FeedObject of the parent, grandparent,
// great-grandparent or the remote container.
TEST_F(TrackerHost, SendsSetValueIntoTheStructureAbove) {
    h->record_dispatch_text(kSetValue);
    const Id great = box("Great");
    const Id grand = box("Grand", great);
    const Id parent = box("Parent", grand);
    const Id child = box("Child", parent);
    const Id remote = box("Remote");
    const Id held = box("Object");
    add(great, "FeedStructure", {{"FieldName", "great"}});
    add(grand, "FeedStructure", {{"FieldName", "grand"}});
    add(parent, "FeedStructure", {{"FieldName", "parent"}});
    add(remote, "FeedStructure", {{"FieldName", "remote"}});
    add(held, "FeedObject", {{"FieldName", "held"}});
    place(child, {7, 8, 9});
    const Id t = tracker(child, {{"useObjContainer", "1"}, {"alwaysUpdate", "1"}, {"DestField", "spot"}});
    const struct {
        const char* which;
        const char* remote;
        const char* path;
    } cases[] = {
        {"0", "", "great/grand/parent/spot"},
        {"1", "", "great/grand/spot"},
        {"2", "", "great/spot"},
        {"3", "Remote", "remote/spot"},
    };
    for (const auto& c : cases) {
        set(t, "whichObjContainer", c.which);
        set(t, "objContainer", c.remote);
        h->run_frames(1);
        EXPECT_EQ(value(c.path), "7.00 8.00 9.00") << c.path;
        ASSERT_FALSE(h->dispatches().empty());
        EXPECT_EQ(h->dispatches().back().text, "spot||||7.00 8.00 9.00");
    }
    EXPECT_EQ(value("spot"), "<none>");  // nothing in the pool root

    // A FeedObject takes it as well (the scene start may make the FeedObject
    // anew: its id is asked for now).
    set(t, "objContainer", "Object");
    h->clear_logs();
    h->run_frames(1);
    ASSERT_FALSE(h->dispatches().empty());
    EXPECT_EQ(h->dispatches().back().target, h->function(held, "FeedObject"));
    EXPECT_EQ(value("held/spot"), "7.00 8.00 9.00");

    // A remote container that does not exist, and none above the top: nothing sent.
    set(t, "objContainer", "Nowhere");
    const Id lone = box("Lone");
    tracker(lone, {{"useObjContainer", "1"}, {"whichObjContainer", "2"}, {"DestField", "spot"}});
    h->clear_logs();
    h->run_frames(1);
    for (const auto& d : h->dispatches()) EXPECT_NE(d.code, kSetValue) << d.text;
    h->record_dispatch_text(kSetValue, false);
}

// A container without a bounding box measures 0 0 0.
TEST_F(TrackerHost, NoBoundingBoxMeasuresZero) {
    tracker(item, {{"DestField", "size"}, {"type", "3"}});
    h->run_frames(1);
    EXPECT_EQ(value("size"), "0.00 0.00 0.00");
}

// Hidden (a parent inactive): with Track when hidden off nothing is written;
// the visibility type follows the container's visibility.
TEST_F(TrackerHost, HiddenContainers) {
    const Id parent = box("Parent");
    const Id child = box("Child", parent);
    place(child, {1, 2, 3});
    setActive(parent, false);
    const Id t = tracker(child, {{"trackWhenHidden", "0"}, {"DestField", "seen"}});
    h->run_frames(1);
    EXPECT_EQ(value("seen"), "<none>");
    setActive(parent, true);
    h->run_frames(1);
    EXPECT_EQ(value("seen"), "1.00 2.00 3.00");

    set(t, "trackWhenHidden", "1");
    set(t, "type", "5");
    h->run_frames(1);
    EXPECT_EQ(value("seen"), "1.00 1.00 1.00");
    setActive(parent, false);
    h->run_frames(1);
    EXPECT_EQ(value("seen"), "0.00 0.00 0.00");
}

// The editor shows Which with the object container, and the container field
// only for REMOTE (the frame's own rows aside).
TEST_F(TrackerHost, EditorShowsTheObjectContainerRows) {
    const Id t = tracker(item, {});
    const auto shown = [&] {
        h->clear_logs();
        h->gui_status(t);
        std::string out;
        for (const auto& g : h->gui())
            if (g.call == "evSendGuiParameterShow" && g.name.find("bjContainer") != std::string::npos)
                out += g.name + "=" + std::to_string(g.value) + " ";
        return out;
    };
    EXPECT_EQ(shown(), "whichObjContainer=0 objContainer=0 ");
    set(t, "useObjContainer", "1");
    EXPECT_EQ(shown(), "whichObjContainer=1 objContainer=0 ");
    set(t, "whichObjContainer", "3");
    EXPECT_EQ(shown(), "whichObjContainer=1 objContainer=1 ");
}

// No destination field: nothing is written anywhere.
TEST_F(TrackerHost, EmptyDestinationWritesNothing) {
    place(item, {1, 2, 3});
    tracker(item, {{"alwaysUpdate", "1"}});
    h->run_frames(2);
    EXPECT_TRUE(h->errors().empty());
    EXPECT_EQ(value(""), "<none>");
}

}  // namespace
}  // namespace tracking_test
