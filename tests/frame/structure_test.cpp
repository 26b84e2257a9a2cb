// Binding through a structure handler as the editor builds a scene: the
// parent search, child (un)registration, parameter copies into the other
// array elements, the structure's own re-registration and its removal.
#include <cstdio>
#include <cstdlib>

#include "fontis/Fontis.h"
#include "fontis/FontisScene.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/kestraFeedStructureHandler.h"
#include "frame_test_support.h"
#include "test_support/types_file.h"

using namespace frame_test;

namespace {

// The Person type written here is the type the structure probe gives its array elements.
class FrameStructure : public FrameTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(test_support::writeTypesFile(ownFile("types.ft"), "Person = { string name; };\n"));
    }
    // A{FeedArray "list[3]", probe "name"} with children c0..c2 (probe "name").
    void SetUp() override {
        FrameTest::SetUp();
        scene = h->create_scene("Show/Editor");
        a = h->add_container(scene, "A");
        // "list[3]" gives an array of three elements. A's own probe binds to element 0 and each ci
        // to element i.
        array = probe(a, "list[3]", "FeedArray");
        own = probe(a, "name");
        for (int i = 0; i < 3; ++i) {
            Id c = h->add_container(a, "c" + std::to_string(i));
            children.push_back(probe(c, "name"));
        }
        // One frame makes and binds every handler before each test runs.
        h->run_frames(1);
    }
    static std::string path(Id function) {
        kestraDataHandler* handler = handlerOf(function);
        return handler && handler->getField() ? handler->getField()->getFullPath() : "<none>";
    }
    Id scene = kestra::host::kNone, a = kestra::host::kNone, array = kestra::host::kNone, own = kestra::host::kNone;
    std::vector<Id> children;
};

TEST_F(FrameStructure, RegisterFindsTheEnclosingArray) {
    kestraDataHandler* arrayHandler = handlerOf(array);
    EXPECT_EQ(path(own), "list[0]/name");
    EXPECT_EQ(handlerOf(own)->getParent(), arrayHandler);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(path(children[i]), "list[" + std::to_string(i) + "]/name");
        EXPECT_EQ(handlerOf(children[i])->getParent(), arrayHandler);
        EXPECT_EQ(handlerOf(children[i])->getInstance(), i);
    }
    // The structure itself is below the pool root.
    EXPECT_EQ(handlerOf(array)->getParent(), nullptr);
    EXPECT_EQ(path(array), "list");
}

// A name starting with "/" or "*" ignores the enclosing array. "/a/b" under c0 binds to a/b, after
// the pool first gets node a, and "*a/none" binds nothing.
TEST_F(FrameStructure, AbsoluteNamesIgnoreTheStructure) {
    IDataHandlerImpl::getFontis(static_cast<int>(scene), false)->getField("node:a", 0, 1);
    Id rooted = probe(h->add_container(h->find_container(scene, "A/c0"), "R"), "/a/b");
    Id missing = probe(h->add_container(h->find_container(scene, "A/c1"), "M"), "*a/none");
    EXPECT_EQ(path(rooted), "a/b");
    EXPECT_EQ(path(missing), "<none>");
    // The traversal keeps them so.
    h->delete_function(array);
    h->run_frames(1);
    EXPECT_EQ(path(rooted), "a/b");
    EXPECT_EQ(path(missing), "<none>");
}

// S's plug-in still has Magic 1, so the search passes over it. The probe in S reaches the array as
// instance 1, because S sits below c1.
TEST_F(FrameStructure, StructureThatIsNotReadyIsPassedOver) {
    // S below c1 carries a structure plug-in that never got initialised.
    Id s = h->add_container(h->find_container(scene, "A/c1"), "S");
    Id notReady = h->add_function(s, "FeedStructure");
    Id inner = probe(s, "name");
    EXPECT_EQ(blockOf(notReady)->Magic, 1);
    EXPECT_EQ(handlerOf(inner)->getParent(), handlerOf(array));
    EXPECT_EQ(handlerOf(inner)->getInstance(), 1);
    EXPECT_EQ(path(inner), "list[1]/name");
}

TEST_F(FrameStructure, SyncReachesTheSamePlugInInTheOtherElements) {
    h->clear_console();
    // Syncing c1 calls onSyncParams once per other element with c1 as the source. Element 0 is
    // reached through A, not c0, and c1 itself is left out.
    handlerOf(children[1])->sync();
    std::vector<std::string> got;
    for (const Record& r : records("onSyncParams")) got.push_back(r.container + "<-" + r.details);
    EXPECT_EQ(got, (std::vector<std::string>{"A<-c1", "c2<-c1"}));
}

TEST_F(FrameStructure, StructureReRegistersItsChildren) {
    auto* structure = dynamic_cast<kestraFeedStructureHandler*>(handlerOf(array));
    ASSERT_NE(structure, nullptr);
    // After Unregister, neither the array nor its children have a field. Register with the same
    // name must bind each child again to its own element.
    structure->Unregister();
    EXPECT_EQ(path(array), "<none>");
    for (Id child : children) EXPECT_EQ(path(child), "<none>");
    char name[] = "list[3]";
    structure->Register(name, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(path(children[i]), "list[" + std::to_string(i) + "]/name");
}

// Setting the same field name sends FeedArray a REFT with data 0. UDAT messages are filtered out,
// so REFT must arrive exactly once.
TEST_F(FrameStructure, RenamingAnArraySendsItTheTypeRefresh) {
    h->clear_console();
    ASSERT_TRUE(h->set_param(array, "FieldName", "list[3]"));
    std::vector<std::string> got;
    for (const Record& r : records("onDispatcher"))
        if (r.plugin == "FeedArray" && r.details.rfind("UDAT", 0) != 0) got.push_back(r.details);
    EXPECT_EQ(got, (std::vector<std::string>{"REFT data=0"}));
}

TEST_F(FrameStructure, RenamingAnArrayThroughTheDispatcherRebindsItsContainer) {
    h->clear_console();
    static const char kName[] = "list[3]";
    // A FIEL message carries a pointer to the name as its data. The name is static, so the pointer
    // stays valid during the dispatch.
    h->dispatch(array, KESTRA_CODE('F', 'I', 'E', 'L'),
                static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(kName)));
    // The container's subtree was walked again: plain fields are re-initialised.
    std::vector<std::string> loaded;
    for (const Record& r : records("onLoad")) loaded.push_back(r.container);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "c0", "c1", "c2"}));
    EXPECT_EQ(path(own), "list[0]/name");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(path(children[i]), "list[" + std::to_string(i) + "]/name");
}

// One frame after the deletion runs a single traversal: four onLoad calls, for A and c0 to c2,
// with each child bound below the pool root. The next frame gives no onLoad.
TEST_F(FrameStructure, RemovingTheStructureMarksTheSceneForATraversal) {
    h->delete_function(array);
    h->clear_console();
    h->run_frames(1);
    // The traversal ran (plain fields get onFunctionInit and onLoad) and bound
    // the children below the pool root.
    EXPECT_EQ(records("onLoad").size(), 4u);
    for (Id child : children) EXPECT_EQ(path(child), "name");
    h->clear_console();
    h->run_frames(1);
    EXPECT_TRUE(records("onLoad").empty());
}

TEST_F(FrameStructure, TypedStructuresAreRecreatedWithTheirTexts) {
    h->clear_logs();
    {
        // The reset runs with a and the scene entered. It recreates the FeedArray as a new
        // function that keeps its field name.
        auto inside = h->enter(a, scene);
        resetAllTypedObjects();
    }
    const Id recreated = h->function(a, "FeedArray");
    EXPECT_NE(recreated, array);
    EXPECT_EQ(h->param(recreated, "FieldName").value_or("?"), "list[3]");
    // Commands are addressed by the container id and plug-in name. The expected order is both
    // texts read with GET, then both written back with SET, with TypeStr empty.
    const std::string prefix = "#" + std::to_string(static_cast<int>(a)) + "*FUNCTION*FeedArray*";
    std::vector<std::string> sent;
    for (const auto& c : h->commands()) sent.push_back(c.text);
    EXPECT_EQ(sent, (std::vector<std::string>{prefix + "FieldName GET", prefix + "TypeStr GET",
                                              prefix + "FieldName SET list[3]", prefix + "TypeStr SET "}));
}

}  // namespace
