// A scene's "fontEncoding" decides in which encoding the reader's XML values
// reach shared memory: ISO-8859-1 for 0 (a character beyond it becomes '?'),
// UTF-8 otherwise. Run in kestra-host, read from its listing of the change.
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/host_process.h"

TEST(ReaderEncodingScene, SharedMemoryFollowsTheScenesFontEncoding) {
    std::ofstream("hoehe.xml") << "<r><v>H\u00f6he</v><v>\u20ac</v></r>";
    const struct Case {
        int fontEncoding;
        const char* shown;
    } cases[] = {
        {0, "ENC: \"\" -> \"s:H\366he|?\""},
        {1, "ENC: \"\" -> \"s:H\u00f6he|\u20ac\""},
        {4, "ENC: \"\" -> \"s:H\u00f6he|\u20ac\""},
    };
    for (const Case& c : cases) {
        const std::string scene = "encoding" + std::to_string(c.fontEncoding) + ".json";
        std::ofstream(scene) << R"({ "scene": "Show/Encoding", "fontEncoding": )" << c.fontEncoding << R"(,
  "containers": [ { "name": "Reader", "functions": [ { "plugin": "FeedReader",
    "params": { "queryMode": 2, "filename": "hoehe.xml", "xpath": "/r/v", "mode": 4, "shmtype": 1,
                "shmvar": "ENC", "logLevel": 0, "autoLoad": true, "autoLoadInterval": 1.0 } } ] } ] })";
        const std::string output = fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", scene, "--frames", "50", "--fps",
                                                         "25", "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
                                                        std::filesystem::current_path().string());
        EXPECT_NE(output.find(c.shown), std::string::npos) << c.fontEncoding << "\n" << output;
    }
}
