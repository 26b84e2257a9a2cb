// Scene-file members and values as kestra-host reads them: limits, radio
// labels, pool items, the font encoding, many keys in one object, and the
// host functions a scene reaches through real plug-ins (the inverse geo
// conversion, bound push buttons, the "Geometry" pool).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_support/host_process.h"

namespace {

namespace fs = std::filesystem;
using Result = fontis_test::HostRun;

// A folder with the probe modules and the real plug-ins these scenes use.
std::string plugin_folder() {
    const fs::path dir = fs::current_path() / "scene_member_plugins";
    fs::create_directories(dir);
    const std::pair<const char*, const char*> modules[] = {
        {"HostProbe", FONTIS_PROBE_DIR},
        {"Fontis", FONTIS_PLUGIN_DIR},
        {"FeedText", FONTIS_PLUGIN_DIR},
        {"FeedInteractive", FONTIS_PLUGIN_DIR},
        {"FeedClick", FONTIS_PLUGIN_DIR},
        {"FeedParameter", FONTIS_PLUGIN_DIR},
        {"Feed3DObject", FONTIS_PLUGIN_DIR},
        {"FeedReader", FONTIS_PLUGIN_DIR},
        {"FeedMaterialGradient", FONTIS_PLUGIN_DIR},
    };
    for (const auto& [name, from] : modules) {
        const fs::path link = dir / (std::string(name) + ".so");
        fs::remove(link);  // a link left by an older build may point elsewhere
        fs::create_symlink(fs::path(from) / link.filename(), link);
    }
    return dir.string();
}

std::string write_file(const std::string& name, const std::string& text) {
    const fs::path p = fs::current_path() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

Result run_scene(const std::string& file, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {KESTRA_HOST_PROGRAM, "run", file, "--fps", "0", "--frames", "1"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--plugins", plugin_folder()});
    return fontis_test::runToEnd(args);
}

bool has(const Result& r, const std::string& text) { return r.output.find(text) != std::string::npos; }

std::string with_probe(const std::string& params) {
    return R"({ "scene": "S", "containers": [ { "name": "A", "functions": [ { "plugin": "HostProbe", "params": )" +
           params + " } ] } ] }";
}

// A number outside a parameter's limits would be clamped to another number
// than the file gives: the loader refuses it as it refuses an unknown label.
TEST(SceneMembers, BadValuesAndMembersStopTheRunNamingThePlace) {
    struct Row {
        const char* name;
        std::string scene;
        std::string message;
    };
    const Row rows[] = {
        {"udp_port", R"({ "scene": "S", "functions": [ { "plugin": "Fontis", "params": { "UDPPort": 9500 } } ] })",
         "functions[0].params.UDPPort: 9500 is outside the limits of UDPPort: from 7100 to 9000"},
        {"int_below", with_probe(R"({ "Count": -1 })"),
         "containers[0].functions[0].params.Count: -1 is outside the limits of Count: from 0 to 1000"},
        {"float_above", with_probe(R"({ "Ratio": 1.5 })"),
         "containers[0].functions[0].params.Ratio: 1.5 is outside the limits of Ratio: from 0 to 1"},
        {"unknown_label", with_probe(R"({ "Mode": "D" })"),
         "params.Mode: \"D\" is neither an entry nor an entry index; the entries: \"A\" (0), \"B\" (1), \"C\" (2)"},
        {"list_past_end", with_probe(R"({ "Choice": 2 })"),
         "params.Choice: \"2\" is neither an entry nor an entry index; the entries: \"x\" (0), \"y\" (1)"},
        {"pixel_count",
         R"({ "scene": "S", "images": [ { "name": "p", "width": 2, "height": 1, "format": 6407, "pixels": [1, 2, 3] } ] })",
         "images[0].pixels: must be a list of 6 byte values (width x height x bytes per pixel of the format)"},
        {"pixel_value",
         R"({ "scene": "S", "images": [ { "name": "p", "width": 1, "height": 1, "format": 6409, "pixels": [256] } ] })",
         "images[0].pixels[0]: must be a whole number from 0 to 255"},
        {"pixels_too_many",
         R"({ "scene": "S", "images": [ { "name": "a", "width": 16384, "height": 4096, "format": 6408 },
                                        { "name": "b", "width": 8192, "height": 4096, "format": 6408 } ] })",
         "images[1]: the images' pixels would take more than 256 MiB"},
        {"geometry_name", R"({ "scene": "S", "geometries": [ { "name": "" } ] })",
         "geometries[0].name: must not be empty"},
        {"geometry_member", R"({ "scene": "S", "geometries": [ { "name": "car", "type": "x" } ] })",
         "geometries[0]: unknown key \"type\""},
        {"font_encoding", R"({ "scene": "S", "fontEncoding": 9 })", "fontEncoding: must be a whole number from 0 to 4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Result r = run_scene(write_file(std::string(row.name) + ".json", row.scene));
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_TRUE(has(r, row.message)) << r.output;
        EXPECT_FALSE(has(r, "loaded")) << r.output;
    }
}

// Labels match with the blanks around them left out, exact labels still
// match, and a radio keeps an index past its list.
TEST(SceneMembers, RadioLabelsWithoutTheirBlanksAndIndicesPastTheList) {
    struct Row {
        std::string mode;
        std::string listed;
    };
    const Row rows[] = {
        {R"("B")", "\"1\""}, {R"(" C ")", "\"2\""}, {R"("A")", "\"0\""}, {R"(7)", "\"7\""}, {R"("3")", "\"3\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        const Result r =
            run_scene(write_file("radio.json", with_probe(R"({ "LogFrames": 0, "Mode": )" + row.mode + " }")));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(has(r, "[frame 0] A: HostProbe.Mode: " + row.listed)) << r.output;
    }
    // The padded labels the plug-ins register, written with and without their blanks.
    const Result reader = run_scene(write_file("reader_labels.json", R"({ "scene": "S", "containers": [ { "name": "R",
        "functions": [ { "plugin": "FeedReader", "params": { "queryMode": " JSON ", "logLevel": "DEBUG",
                                                             "shmtype": "Distributed" } } ] } ] })"));
    ASSERT_EQ(reader.status, 0) << reader.output;
    for (const char* line :
         {"R: FeedReader.queryMode: \"3\"", "R: FeedReader.logLevel: \"4\"", "R: FeedReader.shmtype: \"2\""})
        EXPECT_TRUE(has(reader, line)) << line << "\n" << reader.output;
}

// One object of 100,000 members loads; every member becomes a value of the
// geometry (a built-in type without a class keeps any name).
TEST(SceneMembers, OneObjectOfManyKeysLoads) {
    constexpr int kKeys = 100000;
    std::string scene = R"({ "scene": "S", "containers": [ { "name": "A", "geometry": { "type": "Opaque", "params": {)";
    for (int i = 0; i < kKeys; ++i) scene += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    scene += "} } } ] }";
    const Result r = run_scene(write_file("many_keys.json", scene));
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    size_t values = 0;
    for (size_t at = 0; (at = r.output.find("[frame 0] A: geometry Opaque.k", at)) != std::string::npos; ++at) ++values;
    EXPECT_EQ(values, size_t(kKeys));
    EXPECT_TRUE(has(r, "[frame 0] A: geometry Opaque.k99999: \"99999\""));
}

// The font encoding a scene sets is the one the readers ask for: the reader
// logs its command text, whose ENCODING item follows the host's encoding
// (0 gives 2, 4 gives 1, the others 0).
TEST(SceneMembers, TheSceneSetsTheFontEncoding) {
    const std::string scene = R"({ "scene": "S", ENCODING "containers": [ { "name": "Q", "functions": [
        { "plugin": "FeedReader",
          "params": { "queryMode": "SQL", "connStr": "Driver=SQLite3;Database=:memory:", "query": "SELECT 1 AS One",
                      "table": "one", "key": "One", "logLevel": "DEBUG", "autoLoad": true } } ] } ] })";
    const std::pair<const char*, const char*> rows[] = {
        {"", "ENCODING 2"}, {R"("fontEncoding": 4,)", "ENCODING 1"}, {R"("fontEncoding": 1,)", "ENCODING 0"}};
    for (const auto& [member, item] : rows) {
        SCOPED_TRACE(member);
        const fs::path folder = fs::current_path() / "encoding";
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::string text = scene;
        text.replace(text.find("ENCODING"), 8, member);
        std::ofstream(folder / "encoding.json") << text;
        const Result r = fontis_test::runToEnd({KESTRA_HOST_PROGRAM, "run", "encoding.json", "--fps", "25", "--frames",
                                                "10", "--changes-only", "--plugins", plugin_folder()},
                                               folder.string());
        ASSERT_EQ(r.status, 0) << r.output;
        std::string log;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".log") {
                std::ifstream in(entry.path());
                log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        EXPECT_NE(log.find(std::string(" TGT_OUTFORMAT 0 ")), std::string::npos) << log;
        EXPECT_NE(log.find(std::string(item) + " "), std::string::npos) << log;
    }
}

// A click on a container below a FeedClick: the clicked container, the scene
// and the clicked point as longitude, latitude and height (the inverse of the
// flat geo-reference); a bound push button pressed through FeedParameter;
// Feed3DObject keeping a name the "Geometry" pool holds and falling back to
// its default object for one it does not.
TEST(SceneMembers, AClickReachesTheHostFunctionsScenesUse) {
    // 33 is the container "Map/Pin" as the scene loads.
    const std::string input = write_file("reach.input",
                                         "1 mouse 960 540\n1 pick 960 540 33 0.5\n"
                                         "2 press 1 100\n3 release 1 110\n");
    const Result r = run_scene(HOST_TEST_SCENES "/reach.json", {"--input", input, "--changes-only", "--frames", "4"});
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* line : {
             "[frame 1] command: \"-1 #34*GEOM SET GEOM*red_car\" -> ok",  // in the pool: kept
             "[frame 1] command: \"-1 #36*GEOM SET GEOM*box\" -> ok",      // not in the pool: the default
             "[frame 2] console: HostProbe EXEC_ACTION inst=31 cont=25 scene=3 action=5",
             "[frame 2] command: \"-1 #25*FUNCTION*HostProbe*Fire INVOKE\" -> ok",
             // The pin, the scene, and the clicked point: (-201, -299, 0) in
             // the pin's space (the map sits at 200 300) is -2.01 -2.99 0.
             "[frame 3] Clicked: geometry TEXT.text: \"\" -> \"#33 #3 -2.010 -2.990 0.000\"",
         })
        EXPECT_TRUE(has(r, line)) << line << "\n" << r.output;
}

}  // namespace
