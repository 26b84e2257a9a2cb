// A JSON document read by FeedReader in its FeedStructure shape, in a scene run
// by kestra-host: a string where the document should hold an object is written
// onto the structure node as a quoted value, which is text; its braces never run
// as statements on the node, so ".." cannot climb to the root to set other
// fields or hand a command to FeedSystem. An object member still fills its
// structure.
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/host_process.h"

namespace {

std::string scene(const std::string& document) {
    return R"({
  "scene": "Feed/StructureText",
  "containers": [
    { "name": "Doc",
      "functions": [
        { "plugin": "FeedReader",
          "params": { "queryMode": 3, "filename": ")" +
           document + R"(", "xpath": "doc/*", "mode": 2, "logLevel": 0, "autoLoad": true, "autoLoadInterval": 0.5 } }
      ] },
    { "name": "League", "functions": [ { "plugin": "FeedStructure", "params": { "FieldName": "league" } } ],
      "children": [
        { "name": "Title", "geometry": { "type": "TEXT", "params": { "text": "" } },
          "functions": [ { "plugin": "FeedText", "params": { "FieldName": "title" } } ] } ] },
    { "name": "Cup", "functions": [ { "plugin": "FeedStructure", "params": { "FieldName": "cup" } } ],
      "children": [
        { "name": "Title", "geometry": { "type": "TEXT", "params": { "text": "" } },
          "functions": [ { "plugin": "FeedText", "params": { "FieldName": "title" } } ] } ] },
    { "name": "Pwn", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedText", "params": { "FieldName": "pwn" } } ] },
    { "name": "Shell", "functions": [ { "plugin": "FeedSystem", "params": { "FieldName": "cmd" } } ] }
  ]
})";
}

}  // namespace

TEST(ReaderStructureShape, AStringOnAStructureIsTextNotStatements) {
    namespace fs = std::filesystem;
    fs::remove("pwned");
    const std::string document = (fs::current_path() / "league.json").string();
    std::ofstream(document) << R"({"doc":{"league":"{../cmd=touch pwned;../pwn=escaped;title=escaped}",)"
                            << R"("cup":{"title":"Final"}}})";
    std::ofstream("scene.json") << scene(document);

    const std::string output = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--frames", "50", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    // The object member arrives; the string on the structure changes nothing.
    EXPECT_NE(output.find("Cup/Title: geometry TEXT.text: \"\" -> \"Final\""), std::string::npos) << output;
    EXPECT_EQ(output.find("League/Title: geometry TEXT.text: \"\" ->"), std::string::npos) << output;
    EXPECT_EQ(output.find("Pwn: geometry TEXT.text: \"\" ->"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists("pwned"));
}
