// Every shape of the reader's answer lands where a user puts it, in one scene
// run by kestra-host reading one JSON file: a FeedTable whose row FeedLookup
// finds, a FeedArray whose children show one element each, a FeedStructure
// whose members FeedText shows, a field of several elements (Data Field
// Array) spread over a container's children, and shared memory that a
// FeedSHMTracker copies into the field a FeedText shows.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReaderScene.h"
#include "ReaderSceneRun.h"
#include "test_support/complaint_lines.h"

namespace fs = std::filesystem;

namespace {

// A text container NAME with the functions given (JSON objects) and children.
std::string textContainer(const std::string& name, const std::string& functions,
                          const std::vector<std::string>& children = {}) {
    std::string out = R"({ "name": ")" + name + R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ )" +
                      functions + " ]";
    if (!children.empty()) {
        out += R"(, "children": [ )";
        for (std::size_t i = 0; i < children.size(); ++i) out += (i ? ", " : "") + children[i];
        out += " ]";
    }
    return out + " }";
}

std::string feedText(const std::string& field) {
    return R"({ "plugin": "FeedText", "params": { "FieldName": ")" + field + R"(" } })";
}

struct Shape {
    std::string name;                     // the reader's container
    std::string readerParams;             // its parameters beside the file's
    std::vector<std::string> containers;  // where the answer lands
    std::string shown;                    // the line that shows it landed
};

TEST(ReaderAnswerShapesScene, EachShapeLandsOnScreen) {
    const fs::path work = fs::current_path();
    std::ofstream(work / "types.ft") << "Club = { string id; string name; };\n";
    std::ofstream(work / "clubs.json")
        << R"({ "clubs": [ { "id": 1, "name": "Lions" }, { "id": 2, "name": "Tigers" } ] })";

    const Shape shapes[] = {
        {"ReadTable",
         R"("mode": "FeedTable", "xpath": "clubs", "key": "id", "table": "tclubs",
            "postAction": "tpick=$(tpick);")",
         {R"({ "name": "Table", "functions": [ { "plugin": "FeedTable",
                "params": { "TableName": "tclubs", "TypeStr": "Club" } } ] })",
          textContainer("TableShown", R"({ "plugin": "FeedLookup", "params": { "FieldName": "tpick",
                "source": "tclubs", "attribute": "name", "target": "tname" } }, )" +
                                          feedText("tname"))},
         "TableShown: geometry TEXT.text: \"\" -> \"Tigers\""},
        {"ReadArray",
         R"("mode": "FeedArray", "xpath": "clubs", "table": "aclubs")",
         {textContainer("Array",
                        R"({ "plugin": "FeedArray", "params": { "FieldName": "aclubs[2]", "TypeStr": "Club" } })",
                        {textContainer("First", feedText("name")), textContainer("Second", feedText("name"))})},
         "Array/Second: geometry TEXT.text: \"\" -> \"Tigers\""},
        {"ReadStructure",
         R"("mode": "FeedStructure", "xpath": "clubs[1]", "table": "sclub")",
         {textContainer("Structure", R"({ "plugin": "FeedStructure", "params": { "FieldName": "sclub" } })",
                        {textContainer("Id", feedText("id")), textContainer("Name", feedText("name"))})},
         "Structure/Name: geometry TEXT.text: \"\" -> \"Tigers\""},
        {"ReadNames",
         R"("mode": "Data Field Array", "xpath": "clubs/name", "table": "dnames")",
         {textContainer("Names", feedText("dnames[2]"), {textContainer("First", ""), textContainer("Second", "")})},
         "Names/Second: geometry TEXT.text: \"\" -> \"Tigers\""},
        {"ReadMemory",
         R"("mode": "Shared Memory", "xpath": "clubs/name", "shmvar": "CLUBS", "delimiter": "|")",
         {textContainer("Memory", R"({ "plugin": "FeedSHMTracker", "params": { "FieldName": "mclubs",
                "ShmName": "CLUBS" } }, )" +
                                      feedText("mclubs"))},
         "Memory: geometry TEXT.text: \"\" -> \"Lions|Tigers\""},
    };
    std::vector<std::string> containers, lines;
    for (const Shape& s : shapes) {
        containers.push_back(R"({ "name": ")" + s.name + R"(", "functions": [ { "plugin": "FeedReader", "params": {
            "queryMode": "JSON", "filename": "clubs.json", )" +
                             s.readerParams + R"(,
            "varsPrefix": ")" +
                             s.name + R"(_", "autoLoad": true, "autoLoadInterval": 1.0 } } ] })");
        containers.insert(containers.end(), s.containers.begin(), s.containers.end());
        lines.push_back(s.shown);
    }
    const std::string scene = reader_scene::sceneText(
        "Test/Shapes", containers, R"({ "plugin": "Fontis", "params": { "UpdateOnLoad": true, "Data": "tpick=2;" } })");
    std::ofstream(work / "shapes.json") << scene;
    const std::string output = reader_scene::runUntilShown(work.string(), "shapes.json", lines,
                                                           {"FT_OBJECTS_FILE=" + (work / "types.ft").string()});
    for (const Shape& s : shapes) EXPECT_NE(output.find(s.shown), std::string::npos) << s.name << "\n" << output;
    EXPECT_EQ(fontis_test::complaintLines(output), "");
}

}  // namespace
