// $(...) macros in field names (Register and the traversal's rebinding differ
// on purpose) and the macro values handlers answer expressions with.
#include "fontis/FontisScene.h"
#include "frame_test_support.h"

using namespace frame_test;

namespace {

class FrameMacros : public FrameTest {
protected:
    static void SetUpTestSuite() { host().set_host_info("testhost", "10.1.2.3"); }
    // The decimal form of an Id, used to build the expected "#<id>" and "KestraId_<id>" texts.
    static std::string id(Id object) { return std::to_string(static_cast<int>(object)); }
    static std::string fieldPath(Id function) {
        kestraDataHandler* handler = handlerOf(function);
        if (!handler || !handler->getField()) return "<none>";
        return handler->getField()->getFullPath();
    }
};

struct NameCase {
    std::string fieldName;
    std::string registered;  // full path of the bound field; "<none>" for no field
    std::string keptName;    // the handler's field name afterwards
};

TEST_F(FrameMacros, RegisterExpandsExactMacros) {
    Id scene = h->create_scene("Show/MyScene");
    std::vector<Id> containers;
    // One container per table row, because the loop indexes the containers and the rows together;
    // row 3 expects "KestraId_" plus containers[3]'s id and row 4 expects "K4".
    for (int i = 0; i < 11; ++i) containers.push_back(h->add_container(scene, "K" + std::to_string(i)));
    const NameCase table[] = {
        {"$(SCENE_ID)", "#" + id(scene), "$(SCENE_ID)"},
        {"x$(SCENE_ID)", "x$(SCENE_ID)", "x$(SCENE_ID)"},
        {"$(SCENE)", "MyScene", "$(SCENE)"},
        {"$(CONTAINER)", "KestraId_" + id(containers[3]), "$(CONTAINER)"},
        {"$(CONTNAME)", "K4", "$(CONTNAME)"},
        {"$(HOSTNAME)", "testhost", "$(HOSTNAME)"},
        {"$(HOSTIP)", "10.1.2.3", "$(HOSTIP)"},
        {"$(SCENE)x", "$(SCENE)x", "$(SCENE)x"},
        {"/abs", "abs", "/abs"},
        {"*missing/deep", "<none>", "*missing/deep"},
        {"*string:made", "made", "*string:made"},
    };
    // Register expands only a name that is exactly one macro: "x$(SCENE_ID)" and "$(SCENE)x" stay
    // literal, a leading "/" is dropped, and the handler always keeps the unexpanded name.
    for (std::size_t i = 0; i < std::size(table); ++i) {
        Id f = probe(containers[i], table[i].fieldName);
        EXPECT_EQ(fieldPath(f), table[i].registered) << table[i].fieldName;
        EXPECT_EQ(std::string(handlerOf(f)->getFieldName()), table[i].keptName) << table[i].fieldName;
    }
}

// Loading from JSON binds fields through the traversal. Unlike Register, it expands a macro with a
// prefix or suffix and keeps the composed name, so "$(SCENE)x" becomes "Loadedx", and it leaves
// the host macros unexpanded.
TEST_F(FrameMacros, TraversalRebindsWithItsOwnExpansion) {
    const NameCase table[] = {
        {"$(SCENE_ID)", "#<scene>", "$(SCENE_ID)"},
        {"x$(SCENE_ID)", "x$(SCENE_ID)", "x$(SCENE_ID)"},
        {"$(SCENE)", "Loaded", "$(SCENE)"},
        {"$(CONTNAME)", "L3", "$(CONTNAME)"},
        // Host macros are not expanded here, so the field bound at load is left.
        {"$(HOSTNAME)", "$(HOSTNAME)", "$(HOSTNAME)"},
        {"$(HOSTIP)", "$(HOSTIP)", "$(HOSTIP)"},
        // A scene prefix is composed and kept as the field name.
        {"$(SCENE)x", "Loadedx", "Loadedx"},
        {"$(SCENE_ID)_y", "#<scene>_y", "#<scene>_y"},
        {"/abs2", "abs2", "/abs2"},
    };
    std::string json = R"({ "scene": "Show/Loaded", "containers": [)";
    for (std::size_t i = 0; i < std::size(table); ++i) {
        json += std::string(i ? "," : "") + R"({ "name": "L)" + std::to_string(i) +
                R"(", "functions": [ { "plugin": "FrameProbe", "params": { "FieldName": ")" + table[i].fieldName +
                R"(" } } ] })";
    }
    json += "] }";
    std::string error;
    Id scene = h->load_scene_text(json, &error);
    ASSERT_NE(scene, kestra::host::kNone) << error;
    auto withScene = [&](std::string text) {
        const std::size_t at = text.find("<scene>");
        // Only the first "<scene>" (seven characters) is replaced; for a scene id of 42,
        // "#<scene>_y" becomes "#42_y".
        if (at != std::string::npos) text.replace(at, 7, id(scene));
        return text;
    };
    for (std::size_t i = 0; i < std::size(table); ++i) {
        Id f = h->function(h->find_container(scene, "L" + std::to_string(i)), "FrameProbe");
        EXPECT_EQ(fieldPath(f), withScene(table[i].registered)) << table[i].fieldName;
        EXPECT_EQ(std::string(handlerOf(f)->getFieldName()), withScene(table[i].keptName)) << table[i].fieldName;
    }
}

// The containers are nested as Top/Mid/Leaf. Container and scene macros answer "#" plus the id,
// SCENE_PATH answers the full name up to its last "/", and lowercase or unknown names answer null.
TEST_F(FrameMacros, MacroValuesForExpressions) {
    Id scene = h->create_scene("Show/Sub/MacroScene");
    Id top = h->add_container(scene, "Top");
    Id mid = h->add_container(top, "Mid");
    Id leaf = h->add_container(mid, "Leaf");
    Id f = probe(leaf, "m");
    kestraDataHandler* handler = handlerOf(f);
    ASSERT_NE(handler, nullptr);
    struct Case {
        const char* name;
        const char* expected;  // null: no answer
    };
    const std::string leafId = "#" + id(leaf);
    const std::string sceneId = "#" + id(scene);
    const Case table[] = {
        {"CONTAINER", leafId.c_str()},
        {"CONTNAME", "Leaf"},
        {"CONTAINER_NAME", "Leaf"},
        {"LOCAL_CONTAINER", leafId.c_str()},
        {"LOCAL_CONTNAME", "Leaf"},
        {"LOCAL_CONTAINER_NAME", "Leaf"},
        {"SCENE", sceneId.c_str()},
        {"THIS_SCENE", sceneId.c_str()},
        {"SCENE_NAME", "MacroScene"},
        {"SCENE_FULLNAME", "Show/Sub/MacroScene"},
        {"SCENE_FULL_NAME", "Show/Sub/MacroScene"},
        {"SCENE_PATH", "Show/Sub/"},
        {"HOSTNAME", "testhost"},
        {"HOSTIP", "10.1.2.3"},
        {"container", nullptr},
        {"OTHER", nullptr},
    };
    for (const Case& t : table) {
        const char* got = handler->parseMacro(t.name);
        if (!t.expected) {
            EXPECT_EQ(got, nullptr) << t.name;
        } else {
            ASSERT_NE(got, nullptr) << t.name;
            EXPECT_STREQ(got, t.expected) << t.name;
        }
    }
    // The path from the outermost container down to the local one, with a trailing "/".
    EXPECT_EQ(handler->getContainerFullPath(), "Top/Mid/Leaf/");
    // The acting container follows the other-container choice; the local one stays.
    ASSERT_TRUE(h->set_param(f, "IsOther", "1"));
    ASSERT_TRUE(h->set_param(f, "WhichOther", "1"));
    // With IsOther 1 and WhichOther 1, the acting container here is Top, while the LOCAL_ macros
    // still answer for Leaf.
    EXPECT_STREQ(handler->parseMacro("CONTAINER"), ("#" + id(top)).c_str());
    EXPECT_STREQ(handler->parseMacro("LOCAL_CONTNAME"), "Leaf");
    EXPECT_EQ(handler->getContainerFullPath(), "Top/");
}

TEST_F(FrameMacros, HostIdentityComesFromGetInfo) {
    // The free functions answer with the identity given by set_host_info in SetUpTestSuite.
    EXPECT_STREQ(getHostName(), "testhost");
    EXPECT_STREQ(getHostIP(), "10.1.2.3");
}

}  // namespace
