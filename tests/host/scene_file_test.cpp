// Scene files: the round trip, and errors that say where and change nothing.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "host_test_support.h"
#include "kestra/host_api.h"

using namespace host_test;

namespace {

// The scene holds values that need escaping or conversion: a semicolon in text, a newline and a
// quote in strings, a radio label, a colour text, a negative number and a nested child with its
// own plug-in geometry.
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

// The fixture from host_test_support.h gives the tests the host object h used below.
class SceneFileTest : public HostTest {};

TEST_F(SceneFileTest, RoundTrip) {
    std::string error;
    // load_scene_text returns kNone on failure and writes the reason into error, which is streamed
    // if the assertion fails.
    Id s = h->load_scene_text(kScene, &error);
    ASSERT_NE(s, kestra::host::kNone) << error;
    Id a = h->find_container(s, "A");
    Id f = h->function(a, "HostProbe");
    EXPECT_FALSE(h->container(a)->active);
    EXPECT_EQ(h->param(f, "Label"), "semi;colon");
    // The label "C" is stored as its entry index, so Mode reads back as the text "2".
    EXPECT_EQ(h->param(f, "Mode"), "2");
    EXPECT_EQ(h->param(f, "Tint"), "0x80FF0000");
    EXPECT_EQ(h->param(f, "Step"), "-2");
    // 0.125 is exact in binary floating point, so its text form carries no rounding digits.
    EXPECT_EQ(h->param(h->function(s, "HostProbeScene"), "Ratio"), "0.125");
    EXPECT_EQ(h->geometry(h->container(a)->geometry)->params.at("text"), "line 1\nline \"2\"");
    // find_container takes a slash path from the scene's root.
    Id c = h->find_container(s, "A/C");
    // A plug-in geometry keeps its values on its instance, read with param, while TEXT keeps them
    // in the geometry's params map.
    EXPECT_EQ(h->param(h->geometry(h->container(c)->geometry)->instance, "Count"), "9");

    const std::string saved = h->save_scene_text(s);
    h->unload_scene(s);
    Id again = h->load_scene_text(saved, &error);
    ASSERT_NE(again, kestra::host::kNone) << error;
    // The second save is compared with the first, not with kScene, so the check is that a saved
    // text loads and saves to itself.
    EXPECT_EQ(h->save_scene_text(again), saved);
    EXPECT_EQ(saved.find("userdata"), std::string::npos);  // user data is never saved

    const std::string path = (std::filesystem::current_path() / "saved.json").string();
    // save_scene_file returns false and fills error on failure; the file goes into the working
    // folder.
    ASSERT_TRUE(h->save_scene_file(again, path, &error)) << error;
    h->unload_scene(again);
    Id from_file = h->load_scene_file(path, &error);
    ASSERT_NE(from_file, kestra::host::kNone) << error;
    // Loading from the file gives the same saved text as the text round trip.
    EXPECT_EQ(h->save_scene_text(from_file), saved);
}

// Directors with channels that animate containers by path, keyframes of each
// kind; saved back as loaded.
TEST_F(SceneFileTest, DirectorsChannelsAndKeyframes) {
    // Outro has only a name, and the keyframes leave out time or type in some entries, so the
    // loader's defaults are checked as well.
    const char* text = R"({ "scene": "Show/Anim",
      "containers": [ { "name": "Logo", "children": [ { "name": "Text" } ] } ],
      "directors": [
        { "name": "Intro", "start": 5, "end": 50, "channels": [
          { "name": "Fade", "container": "Logo/Text", "keyframes": [
            { "name": "begin", "time": 5, "value": 0 },
            { "name": "end", "type": "float", "time": 50, "value": 80.5 },
            { "name": "count", "type": "int", "value": -3 },
            { "name": "shown", "type": "bool", "value": true },
            { "name": "place", "type": "xyz", "time": 10, "value": [1, 2, 3] },
            { "name": "tint", "type": "color", "value": [1, 0.5, 0.25, 1] } ] } ] },
        { "name": "Outro" } ] })";
    std::string error;
    Id s = h->load_scene_text(text, &error);
    ASSERT_NE(s, kestra::host::kNone) << error;
    // Directors are found by name through the scene's stage.
    const Id intro = _api__stage_find_director_by_name(h->stage(s), "Intro");
    const auto* d = h->director(intro);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->start, 5);
    // After the load the director's time equals its start, 5, and it is not running.
    EXPECT_EQ(d->time, 5);
    EXPECT_EQ(d->end, 50);
    EXPECT_FALSE(d->running);
    ASSERT_EQ(d->channels.size(), 1u);
    const auto* ch = h->channel(d->channels[0]);
    EXPECT_EQ(ch->container, h->find_container(s, "Logo/Text"));
    // The host links the channel's container back to Intro, its director.
    EXPECT_EQ(_api__get_director_for_container(ch->container), intro);
    struct Expected {
        const char* name;
        int32_t type;
        double time;
        std::vector<float> values;
    };
    // The type codes are compared as the host reports them; "begin" has no type and gets the same
    // code as "end", typed float; keyframes without a time get 0, and true is stored as 1.
    const Expected expected[] = {{"begin", 22, 5, {0}},        {"end", 22, 50, {80.5f}},
                                 {"count", 23, 0, {-3}},       {"shown", 24, 0, {1}},
                                 {"place", 27, 10, {1, 2, 3}}, {"tint", 25, 0, {1, 0.5f, 0.25f, 1}}};
    // The size is asserted first, so the index loop below stays inside the keyframe list.
    ASSERT_EQ(ch->keyframes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto* k = h->keyframe(ch->keyframes[i]);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(k->name, expected[i].name);
        EXPECT_EQ(k->type, expected[i].type);
        EXPECT_EQ(k->time, expected[i].time);
        // Only as many values as the keyframe's type gives are compared; xyz checks three, colour
        // four.
        for (size_t v = 0; v < expected[i].values.size(); ++v) EXPECT_EQ(k->v[v], expected[i].values[v]);
    }
    // A director with nothing but a name still loads.
    EXPECT_NE(_api__stage_find_director_by_name(h->stage(s), "Outro"), kestra::host::kNone);

    const std::string saved = h->save_scene_text(s);
    h->unload_scene(s);
    Id again = h->load_scene_text(saved, &error);
    ASSERT_NE(again, kestra::host::kNone) << error;
    EXPECT_EQ(h->save_scene_text(again), saved);
}

TEST_F(SceneFileTest, ErrorsSayWhereAndCreateNothing) {
    struct Row {
        std::string text;
        std::string message;
    };
    // Each builder wraps one fragment in a whole scene, so a row shows only the part under test;
    // with_keyframe sits inside with_director, which is why its paths begin
    // directors[0].channels[0].keyframes[0].
    auto with_function = [](const std::string& function) {
        return R"({ "scene": "S", "containers": [ { "name": "A", "functions": [ )" + function + " ] } ] }";
    };
    auto with_director = [](const std::string& director) {
        // Container B exists only as the child A/B, so the row naming "B" alone as a channel's
        // container fails, since containers are named by their path from the root.
        return R"({ "scene": "S", "containers": [ { "name": "A", "children": [ { "name": "B" } ] } ], "directors": [ )" +
               director + " ] }";
    };
    auto with_keyframe = [&](const std::string& keyframe) {
        return with_director(R"({ "name": "D", "channels": [ { "name": "C", "container": "A", "keyframes": [ )" +
                             keyframe + " ] } ] }");
    };
    // Every message is "scene: " followed by the path of keys and list indices that leads to the
    // bad member.
    const Row rows[] = {
        {"{\n  \"scene\" \"S\" }", "scene: not valid JSON at line 2, column 13"},
        {R"({ "scene": "S", "directors": {} })", "scene: directors: must be a list"},
        {with_director(R"({ "start": 0 })"), "scene: directors[0]: missing \"name\""},
        {with_director(R"({ "name": "D", "begin": 0 })"), "scene: directors[0]: unknown key \"begin\""},
        {with_director(R"({ "name": "D", "end": "late" })"), "scene: directors[0].end: must be a number"},
        {with_director(R"({ "name": "D" }, { "name": "D" })"), "scene: directors[1].name: a second director \"D\""},
        {with_director(R"({ "name": "D", "channels": [ { "name": "C", "container": "B" } ] })"),
         "scene: directors[0].channels[0].container: no container \"B\" in the scene"},
        {with_director(R"({ "name": "D", "channels": [ { "name": "C" } ] })"),
         "scene: directors[0].channels[0]: missing \"container\""},
        {with_keyframe(R"({ "name": "k", "type": "string" })"),
         "scene: directors[0].channels[0].keyframes[0].type: \"string\" is not float, int, bool, xyz or color"},
        {with_keyframe(R"({ "name": "k", "type": "xyz", "value": [1, 2] })"),
         "scene: directors[0].channels[0].keyframes[0].value: must be a list of 3 numbers"},
        {with_keyframe(R"({ "name": "k", "type": "int", "value": 2.5 })"),
         "scene: directors[0].channels[0].keyframes[0].value: must be a whole number of 32 bits"},
        {with_keyframe(R"({ "name": "k", "type": "bool", "value": 2 })"),
         "scene: directors[0].channels[0].keyframes[0].value: must be true, false, 0 or 1"},
        {with_keyframe(R"({ "name": "k", "value": 1e39 })"),
         "scene: directors[0].channels[0].keyframes[0].value: is too large for a keyframe value"},
        {with_keyframe(R"({ "name": "", "value": 1 })"),
         "scene: directors[0].channels[0].keyframes[0].name: must be a text that is not empty"},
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
        // Every row must fail, and its message must match in full, not just contain the expected
        // text.
        EXPECT_EQ(h->load_scene_text(r.text, &error), kestra::host::kNone);
        EXPECT_EQ(error, r.message);
    }
    // Containers nested without end are refused before the loader's recursion runs deep.
    std::string deep = R"({ "scene": "S", "containers": [ )";
    // 5000 levels of one-child containers, far past the 200 levels the message names.
    for (int i = 0; i < 5000; ++i) deep += R"({ "name": "A", "children": [ )";
    for (int i = 0; i < 5000; ++i) deep += " ] }";
    deep += " ] }";
    std::string deep_error;
    EXPECT_EQ(h->load_scene_text(deep, &deep_error), kestra::host::kNone);
    // Only a substring is searched for, because the path before it repeats .children[0] once per
    // level; substr keeps the failure print short.
    EXPECT_NE(deep_error.find(".children[0]: containers nested deeper than 200 levels"), std::string::npos)
        << deep_error.substr(0, 200);
    // After every failed load no scene is left and nothing was logged to the console, so a refused
    // file creates nothing.
    EXPECT_TRUE(h->scenes().empty());
    EXPECT_TRUE(h->console().empty());
    std::string error;
    EXPECT_EQ(h->load_scene_file("/nonexistent/scene.json", &error), kestra::host::kNone);
    // The message ends with the system's error text in parentheses.
    EXPECT_EQ(error, "/nonexistent/scene.json: cannot open the scene file (No such file or directory)");
}

// Saving an object of many members takes time that grows with its size: 4n
// members cost about four times n, not sixteen (the processor time of this
// thread, the least of a few saves, so that a busy machine does not count).
TEST_F(SceneFileTest, ManyKeysSaveInTimeThatGrowsWithTheirNumber) {
    // Builds an Opaque geometry whose params are k0 to k(n-1), each holding its own index; keys =
    // 2 gives {"k0":0,"k1":1}.
    auto scene_of = [](int keys) {
        std::string text =
            R"({ "scene": "S", "containers": [ { "name": "A", "geometry": { "type": "Opaque", "params": {)";
        // A comma goes before every key but the first.
        for (int i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
        return text + "} } } ] }";
    };
    // CLOCK_THREAD_CPUTIME_ID counts only this thread's processor time, so other processes and
    // threads on the machine add nothing.
    auto thread_seconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    auto save_cost = [&](int keys) {
        std::string error;
        const Id s = h->load_scene_text(scene_of(keys), &error);
        EXPECT_NE(s, kestra::host::kNone) << error;
        // 1e9 seconds is an opening value larger than any save can measure, so the first run
        // always replaces it.
        double least = 1e9;
        std::string saved;
        for (int run = 0; run < 3; ++run) {
            const double start = thread_seconds();
            saved = h->save_scene_text(s);
            least = std::min(least, thread_seconds() - start);
        }
        // Every member is saved.
        const auto params = nlohmann::json::parse(saved)["containers"][0]["geometry"]["params"];
        EXPECT_EQ(params.size(), size_t(keys));
        // The last key of 5000 is k4999, and its number comes back as the text "4999"; value gives
        // "" when the key is missing.
        EXPECT_EQ(params.value("k" + std::to_string(keys - 1), ""), std::to_string(keys - 1));
        h->unload_scene(s);
        return least;
    };
    constexpr int kKeys = 5000;
    // n is 5000 keys and 4n 20000; a cost that grows linearly gives about 4 times, a quadratic one
    // about 16, and the bound of 10 lies between them.
    const double n = save_cost(kKeys), four_n = save_cost(4 * kKeys);
    EXPECT_LT(four_n, 10 * n) << "n: " << n << " s, 4n: " << four_n << " s";
}

}  // namespace
