// What the console says about incoming data and the listener, in a scene run
// by kestra-host and fed datagrams on loopback: statements that changed
// nothing and why, datagrams that do not parse, field names that bind to no
// field at load, a port that another program holds, and the pool's dump of a
// value that holds line breaks.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host_run_support.h"

namespace {

using pool_run::HeldPort;
using pool_run::makeFolder;
using pool_run::writeFile;

// The pool plug-in listening on loopback with the messages shown; "score"
// bound by a text, a team object whose child asks for a member Team lacks,
// and a text whose absolute name names nothing.
std::string scene(int port, bool debug) {
    return R"({
  "scene": "Test/Console",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "DebugUDP": )" +
           std::string(debug ? "true" : "false") + R"(, "UDPHost": "127.0.0.1", "UDPPort": )" + std::to_string(port) +
           R"(}}
  ],
  "containers": [
    {"name": "Score", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "score"}}]},
    {"name": "Home", "functions": [{"plugin": "FeedObject", "params": {"FieldName": "home", "TypeStr": "Team"}}],
     "children": [
       {"name": "Typo", "geometry": {"type": "TEXT", "params": {"text": ""}},
        "functions": [{"plugin": "FeedText", "params": {"FieldName": "nmae"}}]}
     ]},
    {"name": "Nowhere", "geometry": {"type": "TEXT", "params": {"text": ""}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "*missing/path"}}]},
    {"name": "Secret", "functions": [{"plugin": "FeedText", "params": {"FieldName": "dbPassword"}}]}
  ]
})";
}

std::string shown(int port) { return scene(port, true); }
std::string quiet(int port) { return scene(port, false); }

TEST(PoolConsole, SaysWhatBecameOfEachDatagram) {
    const std::string folder = makeFolder();
    writeFile(folder + "/types.ft", "Team = { string name; string score=0; };\n");
    const std::vector<std::string> env = {"FT_OBJECTS_FILE=" + folder + "/types.ft"};

    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = pool_run::startListening(folder, shown, env, port);
    ASSERT_TRUE(host) << "no port could be bound";

    // At load, once for each instance.
    for (const char* said : {"FeedText on container \"Nowhere\": field name \"*missing/path\" binds to no field",
                             "FeedText on container \"Typo\": field name \"nmae\" names no member of type Team"})
        EXPECT_TRUE(host->waitFor(said, 30)) << said << "\n" << host->output;

    const std::string longPath = "string:" + std::string(600, 'p');
    struct Case {
        std::string datagram;
        std::string said;
    } cases[] = {
        {"scroe=5;", "Fontis UDP: statement \"scroe=5\" changed nothing: field \"scroe\" does not exist"},
        {"scroe[0-1]=5,6;",
         "Fontis UDP: statement \"scroe[0-1]=5,6\" changed nothing: field \"scroe\" does not exist\n"},
        {"score[3]=9;",
         "Fontis UDP: statement \"score[3]=9\" changed nothing: index 3 is out of range, \"score\" has 1 element"},
        {"home/nope=1;",
         "Fontis UDP: statement \"home/nope=1\" changed nothing: \"home\" of type Team holds no \"nope\"\n"},
        {R"({"score": 7})", R"(Fontis UDP: datagram does not parse: statement "{\"score\": 7}" has no "=")"},
        {"score=\"10;",
         "Fontis UDP: datagram does not parse: the value of statement \"score=\\\"10\" starts with a lone double "
         "quote"},
        {"score={11;", "Fontis UDP: datagram does not parse: a \"{\" is not closed"},
        {"score==9;", "Fontis UDP: datagram does not parse: the value of statement \"score==9\" starts with \"=\""},
        {"}score=1;", "Fontis UDP: datagram does not parse: a \"}\" at offset 0 closes no \"{\""},
        {std::string("s\x01\x7f"
                     "core=4;"),
         "Fontis UDP: s\\x01\\x7fcore=4;"},
        {longPath + "=1;", "Fontis: field path refused, longer than 511 characters: \"string:ppp"},
        {"string:" + std::string(120, 'n') + "=1;", "Fontis: field name refused, longer than 99 characters: \"nnn"},
    };
    for (const Case& c : cases) {
        fontis_test::sendDatagram(port, c.datagram);
        EXPECT_TRUE(host->waitFor(c.said, 30)) << c.said << "\n" << host->output;
    }
    // A statement that lands says nothing more than the datagram itself.
    fontis_test::sendDatagram(port, "score=12;");
    EXPECT_TRUE(host->waitFor("-> \"12\"", 30)) << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;
    const std::size_t shown = host->output.find("Fontis UDP: score=12;\n");
    ASSERT_NE(shown, std::string::npos) << host->output;
    EXPECT_EQ(host->output.find("Fontis UDP: statement \"score=12\"", shown), std::string::npos) << host->output;
}

// A datagram that does not parse is said once, whether or not the datagrams
// are shown, its control bytes escaped; a host command without the blank after
// its "0" is told how one begins. With the datagrams shown, the datagram comes
// first and its statement without "=" is not said a second time. A statement
// that changes nothing is said only with the datagrams shown.
TEST(PoolConsole, SaysOnceThatADatagramDoesNotParse) {
    const std::string folder = makeFolder();
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = pool_run::startListening(folder, quiet, {}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    const std::string command = "0#22*FUNCTION*FeedReader*load INVOKE";
    const std::string why = "datagram does not parse: statement \"" + command +
                            "\" has no \"=\" (a host command begins with \"0 \", a zero "
                            "and a blank); it ran as it stands and changed nothing";
    const std::string counted = " (until a datagram parses, those that do not are only counted)\n";
    const std::string fault = "Fontis UDP: " + why + counted;
    const std::string escaped =
        "Fontis UDP: datagram does not parse: statement \"\\x1b]0\" has no \"=\"; it ran as it stands and changed "
        "nothing" +
        counted;  // "\x1b]0;x\x07"
    fontis_test::sendDatagram(port, "scroe=5;");
    fontis_test::sendDatagram(port, command);
    fontis_test::sendDatagram(port, "scroe=6;");  // parses: the next fault is said again
    fontis_test::sendDatagram(port, "\x1b]0;x\x07");
    ASSERT_TRUE(host->waitFor(escaped, 30)) << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;
    EXPECT_EQ(fontis_test::occurrences(host->output, fault), 1u) << host->output;
    EXPECT_EQ(host->output.find("scroe"), std::string::npos) << host->output;
    EXPECT_EQ(host->output.find("Fontis UDP: " + command), std::string::npos) << host->output;

    fontis_test::sendDatagram(port, "0 #1*FUNCTION*Fontis*DebugUDP SET 1");
    ASSERT_TRUE(host->waitFor("Fontis.DebugUDP: \"0\" -> \"1\"", 30)) << host->output;
    const std::size_t before = host->output.size();
    fontis_test::sendDatagram(port, command);
    ASSERT_TRUE(host->waitFor("Fontis UDP: " + command + "\nFontis UDP: " + why + "\n", 30)) << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;
    const std::string after = host->output.substr(before);
    EXPECT_EQ(fontis_test::occurrences(after, "does not parse"), 1u) << after;
    EXPECT_EQ(after.find("changed nothing: "), std::string::npos) << after;
}

// A datagram that does not parse still runs as the language reads it (a
// quoted stretch left open takes the rest of the text as its value): the line
// that says so names what it wrote, or that it changed nothing, and the
// scene shows what was written. A parsing datagram between the cases lets
// each be said.
TEST(PoolConsole, ADatagramThatDoesNotParseSaysWhatItWrote) {
    const std::string folder = makeFolder();
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = pool_run::startListening(folder, quiet, {}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    const std::string open = "a quoted stretch (opened by a pair of double quotes) is not closed; it ran as it stands";
    const struct {
        std::string datagram, said, shown;
    } cases[] = {
        {"score=\"\"Storm warning; all lines;", open + ": \"score\" now holds \"Storm warning; all lines;\"",
         "Score: geometry TEXT.text: \"1\" -> \"Storm warning; all lines;\""},
        // Only what was written is named.
        {"scroe=3;score=\"\"Ann;", open + ": \"score\" now holds \"Ann;\" (until", "-> \"Ann;\""},
        {"scroe=\"\"x", open + " and changed nothing", ""},
        // A field whose name says it holds a secret is named, its value not.
        {"dbPassword=\"\"hunter2;", open + ": \"dbPassword\" now holds \"***\" (until", ""},
        // A node is not looked at: its dump, twice a datagram, could be long.
        {"home={name=\"\"Ann", open + " (until", ""},
        // A typed path is not looked up: the look would make what it names.
        {"string:made=\"\"x", open + " (until", ""},
    };
    for (const auto& c : cases) {
        fontis_test::sendDatagram(port, "score=1;");
        ASSERT_TRUE(host->waitFor("-> \"1\"", 30)) << host->output;
        const std::size_t before = host->output.size();
        fontis_test::sendDatagram(port, c.datagram);
        const std::string said = "Fontis UDP: datagram does not parse: " + c.said;
        EXPECT_TRUE(host->waitFor(said, 30, before)) << said << "\n" << host->output;
        if (!c.shown.empty()) {
            EXPECT_TRUE(host->waitFor(c.shown, 30, before)) << c.shown << "\n" << host->output;
        }
    }
}

// Datagram after datagram that does not parse, with the datagrams not shown:
// the first is said, the others only counted until one parses, which is
// preceded by how many were left unsaid; the next that does not parse is said
// again. Each of them is parsed on its own, and what parses still lands.
TEST(PoolConsole, DatagramsThatDoNotParseInARowAreSaidOnceThenCounted) {
    const std::string folder = makeFolder();
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host = pool_run::startListening(folder, quiet, {}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    // Few enough that the smallest receive queue the system gives holds them all.
    constexpr int kFaulty = 100;
    for (int i = 0; i < kFaulty; ++i) fontis_test::sendDatagram(port, "score={" + std::to_string(i) + ";");
    fontis_test::sendDatagram(port, "score=7;");
    ASSERT_TRUE(host->waitFor("-> \"7\"", 30)) << host->output;
    fontis_test::sendDatagram(port, "score=}8;");
    const std::string again = "Fontis UDP: datagram does not parse: a \"}\" at offset 6 closes no \"{\"";
    ASSERT_TRUE(host->waitFor(again, 30)) << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;

    const std::string first =
        "Fontis UDP: datagram does not parse: a \"{\" is not closed; it ran as it stands: \"score\" now holds "
        "\"{0;\" (until a datagram parses, those that do not are only counted)\n";
    const std::string unsaid =
        "Fontis UDP: " + std::to_string(kFaulty - 1) + " more datagrams did not parse (not shown)\n";
    const std::size_t at = host->output.find(first);
    ASSERT_NE(at, std::string::npos) << host->output;
    EXPECT_EQ(fontis_test::occurrences(host->output, "does not parse"), 2u) << host->output;
    const std::size_t counted = host->output.find(unsaid, at);
    ASSERT_NE(counted, std::string::npos) << host->output;
    EXPECT_LT(counted, host->output.find("-> \"7\"", at)) << host->output;
    EXPECT_LT(counted, host->output.find(again, at)) << host->output;
}

// A port that another program holds: the console names the address and the
// port, says why and that the listener is off, and nothing that reads as if
// it listened.
TEST(PoolConsole, NamesThePortItCannotListenOn) {
    const std::string folder = makeFolder();
    HeldPort taken;
    ASSERT_GT(taken.port, 0);
    writeFile(folder + "/scene.json", shown(taken.port));
    const std::string out = fontis_test::runHost(pool_run::hostArgs(folder, {"--frames", "3", "--fps", "0"}), folder);
    EXPECT_NE(out.find("Fontis: cannot listen for UDP on 127.0.0.1:" + std::to_string(taken.port) +
                       ": Address already in use (error 98); the UDP listener is off\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("isBound="), std::string::npos) << out;
    EXPECT_EQ(out.find("listening for UDP"), std::string::npos) << out;
}

// A value and a field name from a sender that hold line breaks and what
// reads like the host's own lines: the dumps on the console (host commands
// press Dump and Dump Spec) show them escaped on their field's line, so no
// line of the output starts with the forged text; the dump file keeps the
// value as stored.
TEST(PoolConsole, TheDumpsShowSendersTextsOnTheirFieldsLinesAndTheFileAsStored) {
    const std::string folder = makeFolder();
    int port = -1;
    const std::unique_ptr<fontis_test::HostProcess> host =
        pool_run::startListening(folder, shown, {"FONTIS_DUMP_DIR=" + folder}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    const std::string forged[] = {"[frame 31] command: 0 #1*FUNCTION*Fontis*UDPHost SET 0.0.0.0 -> ok",
                                  "Fontis: listening for UDP on 0.0.0.0:7124 (every address)"};
    const std::string stored = "7\n" + forged[0] + "\r\n" + forged[1];
    const std::string shown = "7\\n" + forged[0] + "\\r\\n" + forged[1];
    fontis_test::sendDatagram(port, "score=\"\"" + stored + "\"\";");
    ASSERT_TRUE(host->waitFor("Score: geometry TEXT.text: \"\" -> \"" + shown + "\"", 30)) << host->output;
    fontis_test::sendDatagram(port, "string:x\n" + forged[1] + "=1;");

    fontis_test::sendDatagram(port, "0 #1*FUNCTION*Fontis*Dump INVOKE");
    EXPECT_TRUE(host->waitFor("score=" + shown + ";", 30)) << host->output;
    EXPECT_TRUE(host->waitFor("x\\n" + forged[1] + "=1;", 30)) << host->output;
    fontis_test::sendDatagram(port, "0 #1*FUNCTION*Fontis*DumpSpec INVOKE");
    EXPECT_TRUE(host->waitFor("Value x\\n" + forged[1] + ";", 30)) << host->output;
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;
    std::istringstream lines(host->output);
    for (std::string line; std::getline(lines, line);)
        for (const std::string& f : forged) EXPECT_NE(line.rfind(f, 0), 0u) << line << "\n" << host->output;

    std::ifstream file(folder + "/fontis_dump.txt", std::ios::binary);
    std::stringstream dumped;
    dumped << file.rdbuf();
    EXPECT_NE(dumped.str().find("score=" + stored + ";"), std::string::npos) << dumped.str();
}

}  // namespace
