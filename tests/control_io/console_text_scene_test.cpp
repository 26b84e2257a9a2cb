// Plug-ins that print on the process's own console, in a scene run by
// kestra-host whose pool plug-in listens on loopback: names, hosts and file
// names a sender sets through host commands and datagrams reach the console
// with their control bytes escaped, so they cannot clear, recolour or fake
// its lines.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace {

// ESC sequences that clear the screen and turn the text red, a bell, and a
// line end followed by a fake line.
constexpr const char* kHostile = "\x1b[2J\x1b[31m\x07\r\n[frame 9] fake";
constexpr const char* kShown = "\\x1b[2J\\x1b[31m\\x07\\r\\n[frame 9] fake";
// The same bytes as a pool field may be named: no brackets, blanks or line feed.
constexpr const char* kHostileName = "taken\x1b\x07\rfake";
constexpr const char* kShownName = "taken\\x1b\\x07\\rfake";

class ConsoleRun {
public:
    explicit ConsoleRun(const std::string& folder) : port_(test_support::reserveUdpPort()) {
        std::ofstream(folder + "/types.ft") << "Team = { string name; string score=0; };\n";
        const std::string scene = folder + "/console.json";
        std::ofstream(scene) << R"({ "scene": "Test/Console",
  "functions": [
    { "plugin": "Fontis", "params": { "EnableUDP": true, "DebugUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )"
                             << port_ << R"( } },
    { "plugin": "FeedMaterialTable", "params": { "filename": "none.fmx" } } ],
  "containers": [
    { "name": "Scores", "functions": [ { "plugin": "FeedTable", "params": { "TableName": "Scores", "TypeStr": "Team" } } ] },
    { "name": "Sender", "functions": [ { "plugin": "FeedFeedback",
        "params": { "DstHost": "127.0.0.1", "DstPort": 9, "Message": "hello" } } ] },
    { "name": "Range", "functions": [ { "plugin": "FeedMinMax",
        "params": { "FieldName": "values[2]", "minDstField": "low", "maxDstField": "high" } } ] } ] })";
        host_ = std::make_unique<fontis_test::HostProcess>(
            std::vector<std::string>{KESTRA_HOST_PROGRAM, "run", scene, "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR},
            folder, std::vector<std::string>{"FT_OBJECTS_FILE=" + folder + "/types.ft"});
    }
    bool loaded() { return host_->waitFor("\" loaded\n", 60); }
    // The id the frame-0 listing gives the container or scene `name`.
    std::string id(const std::string& name) {
        const std::string listed = "[frame 0] " + name + ": id: \"#";
        if (!host_->waitFor(listed, 30)) return "?";
        const std::string& out = host_->output;
        const size_t at = out.find(listed) + listed.size();
        return out.substr(at, out.find('"', at) - at);
    }
    // Sends the datagram and reads until what follows holds `printed`.
    bool send(const std::string& datagram, const std::string& printed) {
        return fontis_test::sendUntilPrinted(*host_, port_, datagram, printed);
    }
    const std::string& output() const { return host_->output; }

private:
    int port_;
    std::unique_ptr<fontis_test::HostProcess> host_;
};

TEST(PluginConsoleText, ControlBytesASenderSetsArePrintedEscaped) {
    const std::string folder = std::filesystem::current_path().string();
    ConsoleRun run(folder);
    ASSERT_TRUE(run.loaded()) << run.output();
    const std::string scene = run.id("scene");
    const std::string scores = run.id("Scores"), sender = run.id("Sender"), range = run.id("Range");
    const std::string hostile = kHostile, shown = kShown;

    // FeedTable: the table renamed to a hostile name, then to the name of a
    // field a datagram made; both names are shown.
    const std::string taken = kHostileName;
    EXPECT_TRUE(run.send("string:" + taken + "=1;", "Fontis UDP: ")) << run.output();
    EXPECT_TRUE(run.send("0 #" + scores + "*FUNCTION*FeedTable*TableName SET T" + hostile, "command:")) << run.output();
    EXPECT_TRUE(run.send("0 #" + scores + "*FUNCTION*FeedTable*TableName SET " + taken,
                         "FeedTable plugin: a field named \"" + std::string(kShownName) +
                             "\" already exists; the table keeps the name \"T" + shown + "\"\n"))
        << run.output();

    // The pool plug-in's spec dump names the table escaped on its own line,
    // its line break too; the byte check below covers the plug-in's own print
    // as well as the host's.
    EXPECT_TRUE(run.send("0 #" + scene + "*FUNCTION*Fontis*DumpSpec INVOKE", "\tTable<Team> T" + shown + "[] {\n"))
        << run.output();

    // FeedFeedback: a destination host that does not resolve.
    EXPECT_TRUE(run.send("0 #" + sender + "*FUNCTION*FeedFeedback*DstHost SET bad.." + hostile,
                         "FeedFeedback: cannot resolve \"bad.." + shown + "\": nothing is sent\n"))
        << run.output();

    // FeedMinMax: a destination that is no field name.
    EXPECT_TRUE(run.send("0 #" + range + "*FUNCTION*FeedMinMax*minDstField SET low " + hostile, "command:"))
        << run.output();
    EXPECT_TRUE(run.send("values[0-1]=3,4;", "FeedMinMax: \"low " + shown + "\" is no field name; nothing written\n"))
        << run.output();

    // FeedMaterialTable: a table file that cannot be read.
    EXPECT_TRUE(run.send("0 #" + scene + "*FUNCTION*FeedMaterialTable*filename SET no" + hostile, "command:"))
        << run.output();
    EXPECT_TRUE(run.send("0 #" + scene + "*FUNCTION*FeedMaterialTable*load INVOKE",
                         "FeedMaterialTable: cannot read \"no" + shown + "\"\n"))
        << run.output();
    // A double quote in the name cannot close the quoted name early.
    EXPECT_TRUE(run.send("0 #" + scene + "*FUNCTION*FeedMaterialTable*filename SET a\" b", "command:")) << run.output();
    EXPECT_TRUE(run.send("0 #" + scene + "*FUNCTION*FeedMaterialTable*load INVOKE",
                         "FeedMaterialTable: cannot read \"a\\\" b\"\n"))
        << run.output();

    for (const char c : run.output()) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\n' || c == '\t') << "byte " << int(byte) << " in\n" << run.output();
        if (byte < 0x20 && c != '\n' && c != '\t') break;
    }
}

}  // namespace
