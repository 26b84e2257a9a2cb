// A definition file that asks for more work than its length allows, read by a
// scene run by kestra-host and fed datagrams on loopback: the console names the
// file, the line and the type where reading stopped; the types read before it
// build objects, the one after it is not defined.
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "host_run_support.h"

namespace {

// An object of the type read first, showing its member, and one of the type
// declared last.
std::string scene(int port) {
    return R"({
  "scene": "Test/DefinitionBound",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + R"(}}
  ],
  "containers": [
    {"name": "Early", "functions": [{"plugin": "FeedObject", "params": {"FieldName": "early", "TypeStr": "First"}}],
     "children": [
       {"name": "Name", "geometry": {"type": "TEXT", "params": {"text": ""}},
        "functions": [{"plugin": "FeedText", "params": {"FieldName": "name"}}]}
     ]},
    {"name": "Late", "functions": [{"plugin": "FeedObject", "params": {"FieldName": "late", "TypeStr": "Last"}}]}
  ]
})";
}

// Two types that 500 types hold, declared again in turn 500 times: far more
// work than the text's length allows.
std::string definitions() {
    std::string text = "First = { string name; };\nP = { string p; };\nU = { string u; };\n";
    for (int i = 0; i < 500; ++i) text += "T" + std::to_string(i) + " = { P p; U u; };\n";
    for (int i = 0; i < 500; ++i)
        text += "P = { string p" + std::to_string(i) + "; };\nU = { string u" + std::to_string(i) + "; };\n";
    return text + "Last = { string name; };\n";
}

TEST(DefinitionBound, TheConsoleSaysWhereReadingStopped) {
    const std::string folder = std::filesystem::current_path().string();
    const std::string types = folder + "/types.ft";
    const std::string text = definitions();
    pool_run::writeFile(types, text);
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host =
        pool_run::startListening(folder, scene, {"FT_OBJECTS_FILE=" + types}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    const std::string notDefined =
        "FeedObject plugin: Type named \"Last\" is not defined in the FT configuration files";
    ASSERT_TRUE(host->waitFor(notDefined, 60)) << host->output;
    // Said through the console, which the host lists after the plug-ins' own lines.
    ASSERT_TRUE(host->waitFor("and the rest of the text ignored", 60)) << host->output;
    std::smatch m;
    const std::regex said(R"(FeedObject: ([^\n]*), line (\d+): type ([PU]) and the rest of the text ignored, )"
                          R"(checking them would take more than the \d+ steps allowed for (\d+) characters read )"
                          R"(into 0 types\.)");
    ASSERT_TRUE(std::regex_search(host->output, m, said)) << host->output;
    EXPECT_EQ(m[1], types);
    EXPECT_EQ(std::stoull(m[4]), text.size());
    const int line = std::stoi(m[2]);
    EXPECT_GT(line, 503);  // past the types that hold P and U
    EXPECT_LT(line, 1504);

    fontis_test::sendDatagram(port, "early={name=Lions};");
    EXPECT_TRUE(host->waitFor("Early/Name: geometry TEXT.text: \"\" -> \"Lions\"", 30)) << host->output;
    EXPECT_EQ(host->output.find("Type named \"First\""), std::string::npos);
}

}  // namespace
