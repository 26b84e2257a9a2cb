// Host commands sent in datagrams ("0 " and the command) to a scene run by
// kestra-host: a failure says why, a query shows its answer.
#include <memory>
#include <string>

#include "host_run_support.h"

namespace {

// Score shows the field score and starts at "7"; Empty has no geometry, which one failing case
// needs.
std::string scene(int port) {
    return R"({
  "scene": "Test/Commands",
  "functions": [
    {"plugin": "Fontis", "params": {"EnableUDP": true, "UDPHost": "127.0.0.1", "UDPPort": )" +
           std::to_string(port) + R"(}}
  ],
  "containers": [
    {"name": "Score", "geometry": {"type": "TEXT", "params": {"text": "7"}},
     "functions": [{"plugin": "FeedText", "params": {"FieldName": "score"}}]},
    {"name": "Empty"}
  ]
})";
}

// The id a GET_OBJECT answered, from its printed line ("" when none).
std::string answeredId(const std::string& output, const std::string& command) {
    // Takes the first answered line for the command and returns the text between its quotes, such
    // as "#5" from -> ok: "#5"; it returns empty when no answer was printed, which the assertions
    // below catch.
    const std::string line = "command: \"" + command + "\" -> ok: \"";
    const std::size_t at = output.find(line);
    if (at == std::string::npos) return "";
    const std::size_t start = at + line.size();
    return output.substr(start, output.find('"', start) - start);
}

TEST(PoolHostCommandRun, FailuresSayWhyAndQueriesAnswer) {
    const std::string folder = pool_run::makeFolder();
    int port = -1;
    const auto host = pool_run::startListening(folder, scene, {}, port);
    ASSERT_TRUE(host) << "no port could be bound";

    // Each GET_OBJECT is awaited only up to the "#", since the rest of the id may not be printed
    // yet; the ids are read once allTaken returns.
    for (const char* name : {"Score", "Empty"}) {
        const std::string command = std::string("0 ") + name + " GET_OBJECT";
        fontis_test::sendDatagram(port, command);
        ASSERT_TRUE(host->waitFor("command: \"" + command + "\" -> ok: \"#", 30)) << host->output;
    }
    // Their answers' lines are whole once a later command is answered.
    ASSERT_TRUE(pool_run::allTaken(*host, port)) << host->output;
    const std::string score = answeredId(host->output, "0 Score GET_OBJECT");
    const std::string empty = answeredId(host->output, "0 Empty GET_OBJECT");
    ASSERT_FALSE(score.empty()) << host->output;
    ASSERT_FALSE(empty.empty()) << host->output;

    // Prefixes for paths into the plug-in on object #1 and into the FeedText on Score; each case
    // appends the parameter and the verb.
    const std::string fontis = "0 #1*FUNCTION*Fontis*";
    const std::string text = "0 " + score + "*FUNCTION*FeedText*";
    // Answers that list parameters are given only by their start, since waitFor matches the text
    // anywhere in the output and the list goes on past it.
    struct Case {
        std::string command;
        std::string answer;  // what follows the command on its line
    } cases[] = {
        // Queries show their answers.
        {text + "FieldName GET", "ok: \"score\""},
        {"0 " + score + "*GEOM*text GET", "ok: \"7\""},
        {fontis + "UDPPort GET", "ok: \"" + std::to_string(port) + "\""},
        {"0 Nowhere GET_OBJECT", "failed: no object named \"Nowhere\""},
        // Which object, function or parameter is missing.
        {"0 #999999*FUNCTION*FeedText*FieldName GET", "failed: no object #999999"},
        {"0 #x*FUNCTION*FeedText*FieldName GET", "failed: \"#x\" is no object id (\"#\" and a number)"},
        {"0 " + score + "*FUNCTION*FeedX*FieldName GET",
         "failed: no function \"FeedX\" on container " + score + " \"Score\""},
        {"0 " + empty + "*GEOM*text GET", "failed: container " + empty + " \"Empty\" has no geometry"},
        {text + "foo GET", "failed: plug-in \"FeedText\" has no parameter \"foo\"; its parameters: Magic, FieldName, "},
        {"0 " + score + "*GEOM*txt SET 1", "failed: geometry \"TEXT\" has no parameter \"txt\"; its parameters: "},
        {"0 " + score + "*NOSUCH GET", "failed: the host knows no member \"NOSUCH\" of an object"},
        // Values refused, and why.
        {fontis + "UDPPort SET abc", "failed: value refused: \"abc\" is not an integer"},
        {fontis + "UDPPort SET 9500",
         "failed: value refused: 9500 is outside the limits of UDPPort: from 7100 to 9000"},
        {fontis + "EnableUDP SET maybe", "failed: value refused: \"maybe\" is not a boolean (0, 1, true, false)"},
        {fontis + "Dump GET", "failed: \"Dump\" is a push button: it has no value"},
        {fontis + "Dump SET 1", "failed: \"Dump\" is a push button: INVOKE presses it"},
        {fontis + "UDPPort INVOKE", "failed: \"UDPPort\" is no push button to INVOKE"},
        {fontis + "UDPPort PRESS", "failed: verb \"PRESS\" does not apply here (GET, SET, INVOKE)"},
        {"0 GARBAGE", "failed: not a command: [request] path VERB [arguments]"},
    };
    // Each case is sent alone and its line awaited before the next is sent, so a matched line
    // follows that command's own sending; a case that times out fails without stopping the rest.
    for (const Case& c : cases) {
        fontis_test::sendDatagram(port, c.command);
        const std::string line = "command: \"" + c.command + "\" -> " + c.answer;
        EXPECT_TRUE(host->waitFor(line, 15)) << line << "\n" << host->output;
    }
    // A SET that answers "ok" shows no answer, and took effect.
    fontis_test::sendDatagram(port, "0 " + score + "*GEOM*text SET 8");
    // The "ok" here must be followed at once by the line end, with no quoted value; the
    // container's printed change from "7" to "8" then shows the SET was applied.
    EXPECT_TRUE(host->waitFor("command: \"0 " + score + "*GEOM*text SET 8\" -> ok\n", 30)) << host->output;
    EXPECT_TRUE(host->waitFor("Score: geometry TEXT.text: \"7\" -> \"8\"\n", 30)) << host->output;
}

}  // namespace
