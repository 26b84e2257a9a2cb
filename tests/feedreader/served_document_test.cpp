// A JSON document served over HTTP on loopback, read by FeedReader in a scene
// run by kestra-host: a text value that tries to close its quoted stretch (a NUL
// byte between two double quotes) and go on with statements of its own sets no
// other field and runs no command through FeedSystem; the value itself arrives.
#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackHttp.h"
#include "test_support/host_process.h"

using test_http::LoopbackHttp;
using test_http::Reply;

namespace {

std::string scene(const std::string& url) {
    return R"({
  "scene": "Feed/Served",
  "containers": [
    { "name": "Doc",
      "functions": [
        { "plugin": "FeedReader",
          "params": { "queryMode": 3, "filename": ")" +
           url + R"(", "xpath": "doc/*", "mode": 2, "logLevel": 0, "autoLoad": true, "autoLoadInterval": 0.5 } }
      ],
      "children": [
        { "name": "Title", "geometry": { "type": "TEXT", "params": { "text": "" } },
          "functions": [ { "plugin": "FeedText", "params": { "FieldName": "title" } } ] },
        { "name": "Pwn", "geometry": { "type": "TEXT", "params": { "text": "" } },
          "functions": [ { "plugin": "FeedText", "params": { "FieldName": "pwn" } } ] },
        { "name": "Shell", "functions": [ { "plugin": "FeedSystem", "params": { "FieldName": "cmd" } } ] }
      ] }
  ]
})";
}

}  // namespace

TEST(ServedDocument, AValueCannotEndItsQuotedStretch) {
    namespace fs = std::filesystem;
    fs::remove("pwned");
    // In JSON, \" is a double quote and \u0000 a NUL byte.
    const std::string document = R"({"doc":{"title":"a\"\u0000\";pwn=injected;cmd=touch pwned;x=\"\u0000\"b"}})";
    LoopbackHttp server([&](const std::string&) { return Reply(200, document, {"Content-Type: application/json"}); });
    std::ofstream("served.json") << scene(server.url("/doc.json"));

    const std::string output = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "served.json", "--frames", "75", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR});
    EXPECT_TRUE(server.waitForRequests(1, 1));
    EXPECT_NE(output.find("Doc/Title: geometry TEXT.text: \"\" -> "), std::string::npos) << output;
    // The value arrives as the field's text, its NUL bytes dropped and the
    // quote after a quote an apostrophe; pwn is never written.
    EXPECT_NE(output.find(R"(-> "a\"';pwn=injected;cmd=touch pwned;x=\"'b")"), std::string::npos) << output;
    EXPECT_EQ(output.find("Doc/Pwn: geometry TEXT.text: \"\" ->"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists("pwned"));
}
