// The real FeedCamera module in the stand-in host: camera placement by
// numbers and by look-at, CAMTGT, the current camera and the refused values.
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "fontis/DataField.h"
#include "fontis/DataHandler.h"
#include "fontis/Fontis.h"
#include "kestra/host_parts.h"

using namespace output_test;

namespace {

// Records which elements of a multi-element value its handlers were told about.
class ElementWatcher : public DataHandler {
public:
    // A notice for the whole field is recorded as -1; a notice for a range of elements records
    // each element from `from` through `to`.
    ElementWatcher() : DataHandler("watcher") {}
    void onChange(DataField&, bool) override { told.push_back(-1); }
    void onChange(DataField&, bool, int from, int to) override {
        for (int i = from; i <= to; ++i) told.push_back(i);
    }
    std::vector<int> told;
};

// A scene whose container c holds FeedCamera reading the field "cam". Each test writes "cam=…;"
// into the pool and checks the cameras and CAMTGT.
class CameraOutput : public OutputTest {
protected:
    CameraOutput() : OutputTest({"FeedCamera"}) {}
    void SetUp() override {
        OutputTest::SetUp();
        f = add(c, "FeedCamera", {{"FieldName", "cam"}});
        // CAMTGT lives in the one pool and outlives the scenes: start empty.
        DataField* t = targets();
        ASSERT_NE(t, nullptr);
        // Clearing every element of CAMTGT first keeps values written by earlier tests from
        // reaching this one.
        for (int i = 0; i < t->getSize(); ++i) t->setData("", i);
    }
    // Cameras are numbered from 1 here, while the scene's list of cameras starts at index 0.
    const kestra::host::Camera& camera(int n) const { return *h->camera(h->scene(scene)->cameras[n - 1]); }
    Xyz cameraPosition(int n) const { return h->camera_position(h->scene(scene)->cameras[n - 1]).value(); }
    DataField* targets() {
        auto context = h->enter(kNone, scene);
        Fontis* pool = IDataHandlerImpl::getFontis(static_cast<int>(scene), false);
        return pool ? pool->getField("CAMTGT", 0, 1) : nullptr;
    }
    std::string target(int n) {
        DataField* t = targets();
        char* text = nullptr;
        return t && t->getData(&text, n) && text ? text : "<none>";
    }
    // Adds a named child container to parent, at the position `at` relative to it. The order of
    // the children matters: the first is the eye and the second is the target.
    Id child(Id parent, const std::string& name, Xyz at) {
        Id ct = h->add_container(parent, name);
        setTransformation(ct, _api__container_get_position, _api__set_position, at);
        return ct;
    }
    Id f = kNone;
};

// FeedCamera registers 12 parameters, with SetCurrent defaulting to 1 and Function to 2, and
// creates CAMTGT with 16 elements.
TEST_F(CameraOutput, RegistersItsParametersAndPublishesCamtgt) {
    const kestra::host::PluginClass* cls = h->plugin("FeedCamera");
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(cls->params.size(), 12u);
    EXPECT_EQ(cls->params[10].label, "Set Current");
    EXPECT_EQ(cls->params[11].entries, (std::vector<std::string>{"Position", "Target", "None"}));
    EXPECT_EQ(*h->param(f, "SetCurrent"), "1");
    EXPECT_EQ(*h->param(f, "Function"), "2");
    DataField* t = targets();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getSize(), 16);
}

// Writing to the position obtained from the camera does not move the camera; only
// _api__set_camera_position applies it.
TEST_F(CameraOutput, HostCameraPositionTakesEffectWhenApplied) {
    const kestra_id cam = h->scene(scene)->cameras[5];
    kestra_id pos = KESTRA_NO_ID;
    ASSERT_TRUE(_api__get_camera_position(cam, &pos));
    ASSERT_TRUE(_api__set_position(pos, 1, 2, 3));
    expectXyz(h->camera_position(cam).value(), {0, 0, 0});
    ASSERT_TRUE(_api__set_camera_position(cam, pos));
    expectXyz(h->camera_position(cam).value(), {1, 2, 3});
}

// Seven numbers place camera 1 at 0, 0, 10 with a pan of 30 and a tilt of -15. CAMTGT then holds
// the rotation before the position, and the camera becomes the current one.
TEST_F(CameraOutput, NumbersPlaceTheCamera) {
    write("cam=1 0 0 10 30 -15 0;");
    expectXyz(cameraPosition(1), {0, 0, 10});
    EXPECT_FLOAT_EQ(camera(1).pan, 30);
    EXPECT_FLOAT_EQ(camera(1).tilt, -15);
    EXPECT_FLOAT_EQ(camera(1).twist, 0);
    EXPECT_EQ(target(1), "30.000 -15.000 0.000 0.000 0.000 10.000");
    EXPECT_EQ(h->scene(scene)->current_camera, 1);

    // Four numbers are enough for a rotation: tilt and twist are 0.
    write("cam=3 1 2 3 40;");
    expectXyz(cameraPosition(3), {1, 2, 3});
    EXPECT_FLOAT_EQ(camera(3).pan, 40);
    EXPECT_EQ(target(3), "40.000 0.000 0.000 1.000 2.000 3.000");
    EXPECT_EQ(h->scene(scene)->current_camera, 3);
}

// With SetCurrent at 0 the camera is still placed, but the current camera stays 1.
TEST_F(CameraOutput, SetCurrentOffKeepsTheCurrentCamera) {
    setParam(f, "SetCurrent", "0");
    write("cam=2 0 0 10 30 -15 0;");
    expectXyz(cameraPosition(2), {0, 0, 10});
    EXPECT_EQ(h->scene(scene)->current_camera, 1);
}

// A lone camera number looks from the first child, at 0, 0, 10, toward the second child, at the
// origin.
TEST_F(CameraOutput, LooksFromTheFirstChildAtTheSecond) {
    child(c, "Eye", {0, 0, 10});
    child(c, "Target", {0, 0, 0});
    write("cam=1;");
    expectXyz(cameraPosition(1), {0, 0, 10});
    EXPECT_FLOAT_EQ(camera(1).pan, 0);
    EXPECT_FLOAT_EQ(camera(1).tilt, 0);
    EXPECT_EQ(target(1), "0.000 0.000 0.000 0.000 0.000 10.000");

    // Given position, the second child as target: from (10, 10, 0) down at 45
    // degrees (the tilt is measured against the ground plane distance).
    write("cam=4 10 10 0;");
    expectXyz(cameraPosition(4), {10, 10, 0});
    EXPECT_NEAR(camera(4).pan, 90, 1e-4);
    EXPECT_NEAR(camera(4).tilt, -45, 1e-4);
    EXPECT_EQ(target(4), "0.000 0.000 0.000 10.000 10.000 0.000");
}

// The children's positions include the parent's offset of 5 in x, so the camera ends up at 5, 0,
// 10.
TEST_F(CameraOutput, ChildrenPositionsAreAbsolute) {
    setTransformation(c, _api__container_get_position, _api__set_position, {5, 0, 0});
    child(c, "Eye", {0, 0, 10});
    child(c, "Target", {0, 0, 0});
    write("cam=2;");
    expectXyz(cameraPosition(2), {5, 0, 10});
    EXPECT_EQ(target(2), "5.000 0.000 0.000 5.000 0.000 10.000");
}

// Without a second child there is nothing to look at: the position alone is set, and no pan call
// is made.
TEST_F(CameraOutput, WithoutASecondChildNoRotation) {
    h->record_calls(true);
    write("cam=1 5 5 5;");
    h->record_calls(false);
    expectXyz(cameraPosition(1), {5, 5, 5});
    EXPECT_EQ(target(1), "0.000 0.000 0.000 5.000 5.000 5.000");
    for (const auto& call : h->calls()) EXPECT_NE(call.name, "_api__set_camera_pan");
}

// Refused values: cameras 0, 17 and -1, a word, an empty value, and lone numbers whose look-at
// fails because the eye is straight above the target. None of them places a camera, changes the
// current camera or writes CAMTGT.
TEST_F(CameraOutput, RefusedValuesLeaveCamerasAndCamtgtAlone) {
    child(c, "Eye", {0, 5, 0});
    child(c, "Below", {0, 0, 0});  // straight down: dx = dz = 0
    const char* values[] = {"0 1 2 3 4 5 6", "17 1 2 3 4 5 6", "-1 1 2 3 4 5 6", "1", "camera", "", "16"};
    h->record_calls(true);
    for (const char* v : values) write(std::string("cam=") + v + ";");
    h->record_calls(false);
    for (const auto& call : h->calls()) {
        EXPECT_NE(call.name, "_api__set_camera_position") << call.args;
        EXPECT_NE(call.name, "_api__set_scene_current_camera") << call.args;
    }
    for (int n = 1; n < 16; ++n) EXPECT_EQ(target(n), "") << n;
}

// With no children, a lone camera number has no eye to place the camera from, so nothing changes.
TEST_F(CameraOutput, SingleNumberNeedsAFirstChild) {
    write("cam=1;");
    expectXyz(cameraPosition(1), {0, 0, 0});
    EXPECT_EQ(target(1), "");
}

// CAMTGT's 16 elements do not include one for camera 16, so that camera is placed while the field
// keeps its size of 16.
TEST_F(CameraOutput, CameraSixteenIsPlacedAndItsTextHasNoElement) {
    write("cam=16 1 2 3 4 5 6;");
    expectXyz(cameraPosition(16), {1, 2, 3});
    EXPECT_FLOAT_EQ(camera(16).twist, 6);
    EXPECT_EQ(targets()->getSize(), 16);
    EXPECT_EQ(h->scene(scene)->current_camera, 16);
}

// DUMP tells handlers about the one CAMTGT element of the camera again, without placing the camera
// or looking up a camera id. Camera numbers with no element, namely 17, -1 and 16, tell no handler
// at all.
TEST_F(CameraOutput, DumpRefiresOneValidElementOnly) {
    write("cam=2 1 2 3 4 5 6;");
    DataField* t = targets();
    ElementWatcher watcher;
    t->registerHandler(&watcher);
    watcher.told.clear();
    h->record_calls(true);
    write("cam=2 DUMP;");
    EXPECT_EQ(watcher.told, (std::vector<int>{2}));
    // Out of the value's elements: nobody is told (their values[n] would not exist).
    watcher.told.clear();
    write("cam=17 DUMP;");
    write("cam=-1 DUMP;");
    write("cam=16 DUMP;");
    EXPECT_TRUE(watcher.told.empty());
    h->record_calls(false);
    for (const auto& call : h->calls()) {
        EXPECT_NE(call.name, "_api__set_camera_position");
        EXPECT_NE(call.name, "_api__get_cameraid");
    }
    t->unregisterHandler(&watcher);
}

}  // namespace
