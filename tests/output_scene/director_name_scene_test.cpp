// A FeedDirector that names a director the stage lacks ("GoalSlid" for
// "GoalSlide"), run by kestra-host: its command words say once, per name,
// which director is missing and which ones the stage has; once the name is
// put right by host command, START runs the director.
#include <fstream>
#include <regex>
#include <string>

#include "test_support/host_process.h"
#include "test_support/reserved_port.h"

namespace {

// Builds the scene JSON. The caller's scene-level function goes into the scene's "functions" array
// and `directors` goes into "directors". The Goal container's FeedDirector always names
// "GoalSlid", so each run starts with a director the stage lacks. Passing "" for `directors`
// leaves the array empty, as the second test does.
std::string sceneText(const std::string& sceneFunction, const std::string& directors) {
    return R"({ "scene": "Test/DirectorName",
  "functions": [ )" +
           sceneFunction + R"( ],
  "containers": [
    { "name": "Goal", "parts": [ "ALPHA" ],
      "functions": [ { "plugin": "FeedDirector",
                       "params": { "FieldName": "goal", "UseContainer": false, "Director": "GoalSlid" } } ] } ],
  "directors": [ )" +
           directors + R"( ] }
)";
}

// Two directors in this order, GoalSlide and Intro, the names and order the message from missing()
// lists. GoalSlide fades Goal's alpha from 0 to 100 over 0.5.
const char* const kDirectors = R"({ "name": "GoalSlide", "start": 0, "end": 0.5,
      "channels": [ { "name": "Fade", "container": "Goal", "animates": "alpha",
                      "keyframes": [ { "name": "in", "time": 0, "value": 0 },
                                     { "name": "out", "time": 0.5, "value": 100 } ] } ] },
    { "name": "Intro", "start": 0, "end": 1 })";

// The whole expected line, ending in its newline, so occurrences() counts complete messages. The
// director list is fixed to what kDirectors declares.
std::string missing(const std::string& name) {
    return "FeedDirector on \"Goal\": the stage has no director \"" + name +
           "\"; its directors are \"GoalSlide\", \"Intro\"\n";
}

TEST(DirectorName, AMissingDirectorIsSaidOncePerNameWithTheStagesDirectors) {
    // The Fontis function in the scene listens on this port over UDP, so the port must be known
    // before the scene file is written.
    const int port = test_support::reserveUdpPort();
    ASSERT_GT(port, 0);
    std::ofstream("scene.json") << sceneText(R"({ "plugin": "Fontis", "params": { "EnableUDP": true,
      "UDPHost": "127.0.0.1", "UDPPort": )" + std::to_string(port) +
                                                 " } }",
                                             kDirectors);
    fontis_test::HostProcess host(
        {KESTRA_HOST_PROGRAM, "run", "scene.json", "--fps", "50", "--plugins", FONTIS_PLUGIN_DIR});
    ASSERT_TRUE(host.waitFor("\" loaded\n", 60)) << host.output;
    std::smatch id;
    // Takes Goal's "#digits" id from its frame 0 output line. setDirector uses it to address the
    // FeedDirector's Director parameter by host command.
    ASSERT_TRUE(std::regex_search(host.output, id, std::regex("\\[frame 0\\] Goal: id: \"(#[0-9]+)\""))) << host.output;
    const std::string setDirector = "0 " + id[1].str() + "*FUNCTION*FeedDirector*Director SET ";

    // START, STOP and START for the same wrong name arrive in one datagram. The count at the end
    // shows they produce a single message.
    ASSERT_TRUE(fontis_test::sendUntilPrinted(host, port, "goal=START;goal=STOP;goal=START;", missing("GoalSlid")))
        << host.output;
    // Another wrong name is said too, and the first one not again.
    fontis_test::sendDatagram(port, setDirector + "Outro");
    // A second wrong name gets its own message, triggered here by CONT.
    ASSERT_TRUE(fontis_test::sendUntilPrinted(host, port, "goal=CONT;", missing("Outro"))) << host.output;
    // Going back to "GoalSlid" and sending START must not repeat its message: the count below
    // stays at 1.
    fontis_test::sendDatagram(port, setDirector + "GoalSlid");
    fontis_test::sendDatagram(port, "goal=START;");
    // Put right, START runs the director.
    fontis_test::sendDatagram(port, setDirector + "GoalSlide");
    // With the right name, START moves GoalSlide from stopped to running at time 0.
    ASSERT_TRUE(fontis_test::sendUntilPrinted(host, port, "goal=START;",
                                              "director GoalSlide: \"time 0, stopped\" -> \"time 0, running\""))
        << host.output;
    // The host is stopped before counting, so host.output holds the whole run.
    host.stop();
    EXPECT_EQ(fontis_test::occurrences(host.output, missing("GoalSlid")), 1u) << host.output;
    EXPECT_EQ(fontis_test::occurrences(host.output, missing("Outro")), 1u) << host.output;
    // Only two missing-director lines appear in all: one for "GoalSlid" and one for "Outro".
    EXPECT_EQ(fontis_test::occurrences(host.output, "the stage has no director"), 2u) << host.output;
}

TEST(DirectorName, AStageWithoutDirectorsSaysSo) {
    // No UDP here. UpdateOnLoad with Data "goal=START;" feeds the command at load, and "" gives
    // the stage no directors.
    std::ofstream("scene.json") << sceneText(
        R"({ "plugin": "Fontis", "params": { "UpdateOnLoad": true, "Data": "goal=START;" } })", "");
    const std::string out = fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", "scene.json", "--changes-only",
                                                  "--frames", "2", "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR});
    // With no directors the message ends with "it has no directors" instead of a list, and it is
    // said once in the two frames.
    EXPECT_EQ(fontis_test::occurrences(
                  out, "FeedDirector on \"Goal\": the stage has no director \"GoalSlid\"; it has no directors\n"),
              1u)
        << out;
}

}  // namespace
