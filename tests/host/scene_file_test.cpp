// Scene files: the round trip, and errors that say where and change nothing.
#include <filesystem>
#include <fstream>

#include "host_test_support.h"

using namespace host_test;

namespace {

constexpr const char* kScene = R"({
  "scene": "Show/Files",
  "functions": [ { "plugin": "HostProbeScene", "params": { "Ratio": 0.125, "LogFrames": false } } ],
  "containers": [
    { "name": "A", "active": false,
      "geometry": { "type": "TEXT", "params": { "text": "line 1\nline \"2\"" } },
      "functions": [ { "plugin": "HostProbe",
                       "params": { "Label": "semi;colon", "Mode": "C", "Tint": "0x80FF0000",
                                   "Notes": "a\nb", "Step": -2, "Secret": "xyz" } } ],
      "children": [ { "name": "B" }, { "name": "C",
        "geometry": { "type": "HostProbeGeom", "params": { "Count": 9 } } } ] }
  ] })";

class SceneFileTest : public HostTest {};

TEST_F(SceneFileTest, RoundTrip) {
    std::string error;
    Id s = h->load_scene_text(kScene, &error);
    ASSERT_NE(s, kestra::host::kNone) << error;
    Id a = h->find_container(s, "A");
    Id f = h->function(a, "HostProbe");
    EXPECT_FALSE(h->container(a)->active);
    EXPECT_EQ(h->param(f, "Label"), "semi;colon");
    EXPECT_EQ(h->param(f, "Mode"), "2");
    EXPECT_EQ(h->param(f, "Tint"), "0x80FF0000");
    EXPECT_EQ(h->param(f, "Step"), "-2");
    EXPECT_EQ(h->param(h->function(s, "HostProbeScene"), "Ratio"), "0.125");
    EXPECT_EQ(h->geometry(h->container(a)->geometry)->params.at("text"), "line 1\nline \"2\"");
    Id c = h->find_container(s, "A/C");
    EXPECT_EQ(h->param(h->geometry(h->container(c)->geometry)->instance, "Count"), "9");

    const std::string saved = h->save_scene_text(s);
    h->unload_scene(s);
    Id again = h->load_scene_text(saved, &error);
    ASSERT_NE(again, kestra::host::kNone) << error;
    EXPECT_EQ(h->save_scene_text(again), saved);
    EXPECT_EQ(saved.find("userdata"), std::string::npos);  // user data is never saved

    const std::string path = (std::filesystem::current_path() / "saved.json").string();
    ASSERT_TRUE(h->save_scene_file(again, path, &error)) << error;
    h->unload_scene(again);
    Id from_file = h->load_scene_file(path, &error);
    ASSERT_NE(from_file, kestra::host::kNone) << error;
    EXPECT_EQ(h->save_scene_text(from_file), saved);
}

TEST_F(SceneFileTest, ErrorsSayWhereAndCreateNothing) {
    struct Row {
        std::string text;
        std::string message;
    };
    auto with_function = [](const std::string& function) {
        return R"({ "scene": "S", "containers": [ { "name": "A", "functions": [ )" + function + " ] } ] }";
    };
    const Row rows[] = {
        {"{\n  \"scene\" \"S\" }", "scene: not valid JSON at line 2, column 13"},
        {"[]", "scene: scene file: must be an object"},
        {R"({ "containers": [] })", "scene: scene file: missing \"scene\""},
        {R"({ "scene": 5 })", "scene: scene: must be a text"},
        {R"({ "scene": "S", "containers": [ { "nam": "A" } ] })", "scene: containers[0]: unknown key \"nam\""},
        {R"({ "scene": "S", "containers": [ { "name": "A", "active": "yes" } ] })",
         "scene: containers[0].active: must be true or false"},
        {R"({ "scene": "S", "containers": [ { "name": "A", "children": {} } ] })",
         "scene: containers[0].children: must be a list"},
        {with_function(R"({ "plugin": "Nope" })"),
         "scene: containers[0].functions[0].plugin: unknown plug-in \"Nope\""},
        {with_function(R"({ "plugin": "HostProbe", "params": { "Bogus": 1 } })"),
         "scene: containers[0].functions[0].params.Bogus: plug-in HostProbe has no parameter \"Bogus\""},
        {with_function(R"({ "plugin": "HostProbe", "params": { "Count": "many" } })"),
         "scene: containers[0].functions[0].params.Count: \"many\" is not an integer"},
        {with_function(R"({ "plugin": "HostProbe", "params": { "Count": [1] } })"),
         "scene: containers[0].functions[0].params.Count: a parameter value must be a text, a number or a boolean"},
        {with_function(R"({ "plugin": "HostProbe" }, { "plugin": "HostProbe" })"),
         "scene: containers[0].functions[1]: a second function of plug-in \"HostProbe\""},
        {R"({ "scene": "S", "containers": [ { "name": "A", "geometry": { "type": "HostProbe" } } ] })",
         "scene: containers[0].geometry.type: plug-in \"HostProbe\" is no geometry"},
        {R"({ "scene": "S", "containers": [ { "name": "A", "geometry": { "type": "TEXT", "params": { "txt": "x" } } } ] })",
         "scene: containers[0].geometry.params.txt: geometry TEXT has no parameter \"txt\""},
        {R"({ "scene": "S", "containers": [ { "name": "A", "geometry": { "type": "TEXT", "params": { "kerning": "wide" } } } ] })",
         "scene: containers[0].geometry.params.kerning: \"wide\" is not a number"},
        // A number the parser cannot hold threw out of the loader and aborted the host.
        {R"({ "scene": "S", "containers": [ { "name": "A", "geometry": { "type": "TEXT", "params": { "kerning": 1e400 } } } ] })",
         "scene: not valid JSON: number overflow parsing '1e400'"},
        {R"({ "scene": "S", "functions": [ { "plugin": "HostProbe", "params": { "Count": -1e999 } } ] })",
         "scene: not valid JSON: number overflow parsing '-1e999'"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::string error;
        EXPECT_EQ(h->load_scene_text(r.text, &error), kestra::host::kNone);
        EXPECT_EQ(error, r.message);
    }
    // Containers nested without end are refused before the loader's recursion runs deep.
    std::string deep = R"({ "scene": "S", "containers": [ )";
    for (int i = 0; i < 5000; ++i) deep += R"({ "name": "A", "children": [ )";
    for (int i = 0; i < 5000; ++i) deep += " ] }";
    deep += " ] }";
    std::string deep_error;
    EXPECT_EQ(h->load_scene_text(deep, &deep_error), kestra::host::kNone);
    EXPECT_NE(deep_error.find(".children[0]: containers nested deeper than 200 levels"), std::string::npos)
        << deep_error.substr(0, 200);
    EXPECT_TRUE(h->scenes().empty());
    EXPECT_TRUE(h->console().empty());
    std::string error;
    EXPECT_EQ(h->load_scene_file("/nonexistent/scene.json", &error), kestra::host::kNone);
    EXPECT_EQ(error, "/nonexistent/scene.json: cannot open the scene file (No such file or directory)");
}

}  // namespace
