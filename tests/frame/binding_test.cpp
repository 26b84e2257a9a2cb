// Scene load: every instance bound below the pool root, then one traversal
// binds them below their structure; values reach the right child.
#include "fontis/DataNode.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "frame_test_support.h"
#include "test_support/types_file.h"

using namespace frame_test;

namespace {

// Shared steps for these tests: loading a scene from JSON, reaching its pool, finding a probe
// instance and reading the onDataChange records.
class FrameBinding : public FrameTest {
protected:
    // The types file is written once for the whole suite, before any test loads a scene.
    static void SetUpTestSuite() {
        ASSERT_TRUE(test_support::writeTypesFile(ownFile("types.ft"), "Person = { string name; };\n"));
    }
    // On failure load_scene_text returns kNone and fills the error text. EXPECT rather than ASSERT
    // lets the caller carry on with the returned id.
    Id loadScene(const std::string& json) {
        std::string error;
        Id scene = h->load_scene_text(json, &error);
        EXPECT_NE(scene, kestra::host::kNone) << error;
        return scene;
    }
    Fontis* pool(Id scene) { return IDataHandlerImpl::getFontis(static_cast<int>(scene), false); }
    // Finds the container at path in the scene, then that container's instance of the given
    // plugin.
    Id probeOn(Id scene, const std::string& path, const std::string& plugin = "FrameProbe") {
        return h->function(h->find_container(scene, path), plugin);
    }
    // Keeps only onDataChange records whose details match, formatted as "container@current#item"
    // so that whole lists can be compared.
    static std::vector<std::string> deliveries(const std::string& details) {
        std::vector<std::string> out;
        for (const Record& r : records("onDataChange"))
            if (r.details == details) out.push_back(r.container + "@" + r.current + "#" + std::to_string(r.item));
        return out;
    }
};

// A's FeedArray field list[3] has three children, and c2 has a grandchild g. Every probe asks for
// "name", so each must bind under the list element its position stands for.
const char* const kArrayScene = R"({
  "scene": "Show/ArrayScene",
  "containers": [
    { "name": "A",
      "functions": [ { "plugin": "FeedArray", "params": { "FieldName": "list[3]" } } ],
      "children": [
        { "name": "c0", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "name" } } ] },
        { "name": "c1", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "name" } } ] },
        { "name": "c2", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "name" } } ],
          "children": [
            { "name": "g", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "name" } } ] } ] } ] } ] })";

// The grandchild g has no element of its own and gets c2's element, 2. getParentInstance on the
// field's parent gives the element index, and the full path shows it as "list[i]/name".
TEST_F(FrameBinding, LoadBindsArrayChildrenAtTheirElementIndex) {
    Id scene = loadScene(kArrayScene);
    struct Expected {
        const char* container;
        int element;
    };
    const Expected table[] = {{"A/c0", 0}, {"A/c1", 1}, {"A/c2", 2}, {"A/c2/g", 2}};
    for (const Expected& e : table) {
        kestraDataHandler* handler = handlerOf(probeOn(scene, e.container));
        ASSERT_NE(handler, nullptr) << e.container;
        DataField* field = handler->getField();
        ASSERT_NE(field, nullptr) << e.container;
        EXPECT_STREQ(field->getName(), "name") << e.container;
        ASSERT_NE(field->getParent(), nullptr) << e.container;
        EXPECT_EQ(field->getParent()->getParentInstance(), e.element) << e.container;
        EXPECT_EQ(std::string(field->getFullPath()), "list[" + std::to_string(e.element) + "]/name") << e.container;
    }
    // Frames change nothing.
    h->run_frames(2);
    // After the frames, the binding still points at element 1.
    EXPECT_EQ(std::string(handlerOf(probeOn(scene, "A/c1"))->getField()->getFullPath()), "list[1]/name");
}

TEST_F(FrameBinding, TraversalStartedFromOnLoadReturnsAtOnce) {
    // The probe on N starts a traversal from its onLoad, also while a
    // traversal is calling that onLoad.
    Id scene = loadScene(R"({
      "scene": "Show/Nested",
      "containers": [
        { "name": "N", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "traverse-on-load" } } ] },
        { "name": "A",
          "functions": [ { "plugin": "FeedArray", "params": { "FieldName": "list[2]" } } ],
          "children": [
            { "name": "c0", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "name" } } ] },
            { "name": "c1", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "name" } } ] } ] } ] })");
    // Binding still finished even though a traversal was started from inside an onLoad.
    EXPECT_EQ(std::string(handlerOf(probeOn(scene, "A/c1"))->getField()->getFullPath()), "list[1]/name");
    h->clear_console();
    h->run_frames(2);
    // The console was cleared just before, so any onLoad from the two frames would show up here.
    EXPECT_TRUE(records("onLoad").empty());
}

// The probe on T throws from onLoad. The load must report it on the console and still return, and
// later loads must still bind.
TEST_F(FrameBinding, HandlerThrowingInATraversalLeavesLaterTraversalsWorking) {
    loadScene(R"({
      "scene": "Show/Throws",
      "containers": [ { "name": "T", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "throw-on-load" } } ] },
                      { "name": "U", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "u" } } ] } ] })");
    bool reported = false;
    for (const std::string& line : h->console())
        if (line.find("PLUGIN_AFTER_LOAD failed: probe onLoad") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
    // The broken scene is not walked again every frame.
    h->clear_console();
    h->run_frames(2);
    EXPECT_TRUE(records("onLoad").empty());
    // The next scene gets its traversal.
    Id scene = loadScene(kArrayScene);
    EXPECT_EQ(std::string(handlerOf(probeOn(scene, "A/c1"))->getField()->getFullPath()), "list[1]/name");
}

// A write to list[1] reaches only c1. A write to list[2] reaches both c2 and g, since g is bound
// under element 2. Item -1 in each delivery shows that these are not per-element deliveries.
TEST_F(FrameBinding, WriteReachesOnlyTheRightChild) {
    Id scene = loadScene(kArrayScene);
    h->clear_console();
    pool(scene)->parseCommand("list[1]/name=bob", 0);
    EXPECT_EQ(deliveries("name=bob"), (std::vector<std::string>{"c1@c1#-1"}));
    pool(scene)->parseCommand("list[2]/name=zed", 0);
    // The expected order, c2 before g, is part of the check.
    EXPECT_EQ(deliveries("name=zed"), (std::vector<std::string>{"c2@c2#-1", "g@g#-1"}));
    // The root field of the same name is not the children's any more.
    pool(scene)->parseCommand("name=root", 0);
    EXPECT_TRUE(deliveries("name=root").empty());
}

// P's field is score[2-5] with three children, Q's is plain[3] with two, and Solo's is solo[3]
// with none. Each delivery names the child acting as current container and the element it got as
// item.
TEST_F(FrameBinding, PerChildDeliveryGivesEachChildItsElement) {
    Id scene = loadScene(R"({
      "scene": "Show/Spread",
      "containers": [
        { "name": "P", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "score[2-5]" } } ],
          "children": [ { "name": "x" }, { "name": "y" }, { "name": "z" } ] },
        { "name": "Q", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "plain[3]" } } ],
          "children": [ { "name": "q0" }, { "name": "q1" } ] },
        { "name": "Solo", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "solo[3]" } } ] } ] })");
    struct Case {
        const char* command;
        std::vector<std::string> expected;  // "<details>@<current container>#<item>"
    };
    const Case table[] = {
        // Offset 2: child j gets element 2 + j.
        {"score[0-4]=a,b,c,d,e", {"score=c@x#2", "score=d@y#3", "score=e@z#4"}},
        // Partial updates reach the child that stands for the element.
        {"score[3]=Q", {"score=Q@y#3"}},
        {"score[4]=R", {"score=R@z#4"}},
        {"score[2]=S", {"score=S@x#2"}},
        // Elements below the offset belong to no child.
        {"score[1]=T", {}},
        // Offset 0: more elements than children.
        {"plain[0-2]=u,v,w", {"plain=u@q0#0", "plain=v@q1#1"}},
        {"plain[1]=V", {"plain=V@q1#1"}},
        // No children: nobody is served.
        {"solo[0-2]=a,b,c", {}},
    };
    for (const Case& t : table) {
        // The console is cleared before each command, so only that command's deliveries are
        // compared.
        h->clear_console();
        pool(scene)->parseCommand(t.command, 0);
        std::vector<std::string> got;
        for (const Record& r : records("onDataChange"))
            got.push_back(r.details + "@" + r.current + "#" + std::to_string(r.item));
        EXPECT_EQ(got, t.expected) << t.command;
    }
    // After delivery the handler acts on its own container again, also after
    // a child's delivery threw.
    kestraDataHandler* handler = handlerOf(probeOn(scene, "P"));
    EXPECT_EQ(handler->getCurrentContainerRaw(), h->find_container(scene, "P"));
    EXPECT_EQ(handler->getCurrentItemRaw(), -1);
    try {
        // The value "throw" makes a delivery throw partway through the children. The exception is
        // swallowed so that the state checks below still run.
        pool(scene)->parseCommand("score[2-4]=p,throw,r", 0);
    } catch (const std::exception&) {}
    EXPECT_EQ(handler->getCurrentContainerRaw(), h->find_container(scene, "P"));
    EXPECT_EQ(handler->getCurrentItemRaw(), -1);
}

// 4 onLoad records come from 2 instances, each called at load and once more by the traversal. 6
// perFrame records come from 2 instances over 3 frames.
TEST_F(FrameBinding, TraversalRunsOncePerLoad) {
    Id scene = loadScene(R"({
      "scene": "Show/Once",
      "containers": [ { "name": "A", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "once" } } ] },
                      { "name": "B", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "twice" } } ] } ] })");
    // Load calls onLoad once per instance, the traversal once more.
    EXPECT_EQ(records("onLoad").size(), 4u);
    h->run_frames(3);
    EXPECT_EQ(records("onLoad").size(), 4u);
    EXPECT_EQ(records("perFrame").size(), 6u);
    (void)scene;
}

TEST_F(FrameBinding, InstanceWithoutHandlerIsSkipped) {
    ::testing::internal::CaptureStdout();
    Id scene = loadScene(R"({
      "scene": "Show/NoHandler",
      "containers": [ { "name": "X", "functions": [ { "plugin": "FrameProbeNone", "params": { "FieldName": "x" } } ] },
                      { "name": "Y", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "y" } } ] } ] })");
    const std::string out = ::testing::internal::GetCapturedStdout();
    Id none = h->function(h->find_container(scene, "X"), "FrameProbeNone");
    // The traversal reports the instance it could not give a handler.
    const std::string report =
        "Fontis Init Traversal: Container X Function: " + std::to_string(static_cast<int>(none)) + "returned data=";
    EXPECT_NE(out.find(report), std::string::npos) << out;
    EXPECT_NE(out.find(" and data->handler="), std::string::npos) << out;
    // The instance keeps its block even though no handler is attached to it.
    EXPECT_EQ(blockOf(none)->Magic, 9473);
    EXPECT_EQ(handlerOf(none), nullptr);
    EXPECT_EQ(std::string(handlerOf(probeOn(scene, "Y"))->getField()->getFullPath()), "y");
    // Running frames does not attach a handler later.
    h->run_frames(2);
    EXPECT_EQ(handlerOf(none), nullptr);
}

// The TEXT geometry is built in. No dispatch may go to a geometry, yet the probe on the same
// container still gets its field.
TEST_F(FrameBinding, BuiltInGeometryIsNeverAskedForItsBlock) {
    Id scene = loadScene(R"({
      "scene": "Show/Geom",
      "containers": [ { "name": "T", "geometry": { "type": "TEXT", "params": { "text": "x" } },
                        "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": "t" } } ] } ] })");
    (void)scene;
    int toGeometry = 0;
    for (const auto& d : h->dispatches())
        if (d.geometry) ++toGeometry;
    EXPECT_EQ(toGeometry, 0);
    EXPECT_NE(handlerOf(probeOn(scene, "T"))->getField(), nullptr);
}

}  // namespace
