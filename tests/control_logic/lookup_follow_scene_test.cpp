// A FeedLookup looks up again on a change of its own field only: a reader that
// refreshes the source leaves the found value as it was, unless the reader's
// Post Update Action writes the lookup's field again, as its README shows.
// Run by kestra-host on a file the test rewrites.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "AnswerCount.h"
#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace {

namespace fs = std::filesystem;

// Written beside and moved into place: a read never finds half a document.
void writeReadings(const fs::path& file, const std::string& second) {
    const fs::path fresh = file.string() + ".new";
    std::ofstream(fresh, std::ios::trunc) << R"({"items":[{"v":"12"},{"v":")" << second << R"("},{"v":"9"}]})";
    fs::rename(fresh, file);
}

// A text showing `shown`, with a FeedLookup of `field` in readings.
std::string picker(const char* name, const char* field, const char* shown) {
    return std::string(R"({ "name": ")") + name + R"(", "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [ { "plugin": "FeedLookup", "params": { "FieldName": ")" +
           field + R"(", "source": "readings", "target": ")" + shown + R"(" } },
                     { "plugin": "FeedText", "params": { "FieldName": ")" +
           shown + R"(" } } ] })";
}

std::string scene(int port) {
    return R"({ "scene": "Test/LookupFollow",
  "functions": [ { "plugin": "Fontis", "params": { "EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + R"( } } ],
  "containers": [
    { "name": "Feed",
      "functions": [ { "plugin": "FeedReader",
          "params": { "queryMode": 3, "filename": "readings.json", "xpath": "items/v", "mode": 3,
                      "table": "readings", "autoLoad": true, "autoLoadInterval": 0.2,
                      "postAction": "pick=$(pick);" } } ] },
    { "name": "Readings", "functions": [ { "plugin": "FeedText", "params": { "FieldName": "readings[3]" } } ],
      "children": [ { "name": "R0" }, { "name": "R1", "geometry": { "type": "TEXT", "params": { "text": "" } } },
                    { "name": "R2" } ] },
    )" + picker("Picked", "pick", "picked") +
           ",\n    " + picker("Pinned", "pin", "pinned") + ",\n    " +
           reader_scene::answerCounter("READER_NUM_RECORDS") + "\n  ] }";
}

TEST(LookupFollow, TheReadersPostActionMakesTheLookupFollowItsSource) {
    const fs::path folder = fs::temp_directory_path() / ("lookup_follow_" + std::to_string(getpid()));
    fs::create_directories(folder);
    writeReadings(folder / "readings.json", "17");
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    std::ofstream(folder / "scene.json") << scene(port);
    fontis_test::HostProcess host({KESTRA_HOST_PROGRAM, "run", (folder / "scene.json").string(), "--fps", "50",
                                   "--changes-only", "--plugins", FONTIS_PLUGIN_DIR},
                                  folder.string());
    ASSERT_TRUE(host.waitFor("Readings/R1: geometry TEXT.text: \"\" -> \"17\"", 30)) << host.output;
    // Both find element 1.
    fontis_test::sendDatagram(port, "pick=1;pin=1;");
    ASSERT_TRUE(host.waitFor("Pinned: geometry TEXT.text: \"\" -> \"17\"", 30)) << host.output;
    EXPECT_TRUE(std::regex_search(host.output, std::regex("Picked: geometry TEXT.text: \"[0-9]*\" -> \"17\"")))
        << host.output;

    // A new answer: the lookup the reader's action writes again follows it.
    writeReadings(folder / "readings.json", "18");
    ASSERT_TRUE(host.waitFor("Readings/R1: geometry TEXT.text: \"17\" -> \"18\"", 30)) << host.output;
    ASSERT_TRUE(host.waitFor("Picked: geometry TEXT.text: \"17\" -> \"18\"", 30)) << host.output;
    // Several more answers: the lookup nobody writes again keeps what it found.
    ASSERT_TRUE(reader_scene::waitForMoreAnswers(host, 3)) << host.output;
    EXPECT_EQ(host.output.find("Pinned: geometry TEXT.text: \"17\" ->"), std::string::npos) << host.output;
    host.stop();
    fs::remove_all(folder);
}

}  // namespace
