// A director's channel on a container's alpha, run by kestra-host from a scene
// file: the alpha may come from the file or from a plug-in as the scene starts
// (a dissolving FeedSelector gives its children theirs), and the channel fades
// it; a container that has none at all loads, and its channel says so once
// as it runs, naming the container, the part and how to give it.
#include <fstream>
#include <string>

#include "test_support/host_process.h"

namespace {

const std::string kNoAlpha =
    "console: director \"Intro\", channel \"Fade\": the container \"Logo\" has no alpha part to animate (give it "
    "\"parts\": [ \"ALPHA\" ] or an \"alpha\" value in the scene file)\n";

// The director "Intro" that fades `container`'s alpha from 0 to 100 in 0.1 s.
std::string introFading(const std::string& container) {
    return R"(
  "directors": [ { "name": "Intro", "end": 0.1, "channels": [
    { "name": "Fade", "container": ")" +
           container + R"(", "animates": "alpha",
      "keyframes": [ { "name": "in", "time": 0, "value": 0 }, { "name": "out", "time": 0.1, "value": 100 } ] } ] } ] })";
}

// `Logo` with `members` added and a FeedDirector that starts the director when
// `intro` is START.
std::string logoScene(const std::string& members) {
    return R"({ "scene": "Test/Fade",
  "functions": [ { "plugin": "Fontis", "params": { "UpdateOnLoad": true, "Data": "intro=START;" } } ],
  "containers": [ { "name": "Logo")" +
           members + R"(,
    "functions": [ { "plugin": "FeedDirector", "params": { "FieldName": "intro" } } ] } ],)" +
           introFading("Logo");
}

// Runs 20 frames of 20 ms: the director's 0.1 s take five of them.
fontis_test::HostRun runScene(const std::string& name, const std::string& scene) {
    std::ofstream(name) << scene;
    const std::string plugins = fontis_test::moduleFolder(
        "modules",
        {FONTIS_PLUGIN_DIR "/Fontis.so", FONTIS_PLUGIN_DIR "/FeedDirector.so", FONTIS_PLUGIN_DIR "/FeedSelector.so"});
    return fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", name, "--changes-only", "--frames", "20", "--fps", "0", "--plugins", plugins}, {},
        {"KESTRA_HOST_CLOCK=0+20"});
}

TEST(AnimatedAlphaScene, AChannelOnAContainerWithoutAlphaSaysSoOnceAsItRuns) {
    const fontis_test::HostRun run = runScene("no_alpha.json", logoScene(""));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fontis_test::occurrences(run.output, kNoAlpha), 1u) << run.output;
    EXPECT_EQ(run.output.find("Logo: alpha"), std::string::npos) << run.output;
    // The director ran its course all the same.
    EXPECT_NE(run.output.find("director Intro: \"time 0.08, running\" -> \"time 0.1, stopped\""), std::string::npos)
        << run.output;

    // The part from "parts" or from an "alpha" value: the channel drives it to its end.
    for (const char* members : {R"(, "parts": [ "ALPHA" ])", R"(, "alpha": 40)"}) {
        const fontis_test::HostRun faded = runScene("alpha.json", logoScene(members));
        EXPECT_EQ(faded.status, 0) << members << "\n" << faded.output;
        EXPECT_NE(faded.output.find("Logo: alpha: \"0\" -> \"20\"\n"), std::string::npos) << members << "\n"
                                                                                          << faded.output;
        EXPECT_NE(faded.output.find("-> \"100\"\n"), std::string::npos) << members << "\n" << faded.output;
        EXPECT_EQ(faded.output.find("has no alpha part"), std::string::npos) << members << "\n" << faded.output;
    }
}

// A dissolving FeedSelector gives its children an alpha as the scene starts;
// a director fades one of them as it would one with an alpha of its own.
TEST(AnimatedAlphaScene, ADirectorFadesAChildOfADissolvingSelector) {
    const fontis_test::HostRun run = runScene("selector.json", R"({ "scene": "Test/Pages",
  "functions": [ { "plugin": "Fontis", "params": { "UpdateOnLoad": true, "Data": "intro=START;" } } ],
  "containers": [ { "name": "Pages",
    "functions": [ { "plugin": "FeedSelector", "params": { "FieldName": "page", "enableDissolve": true } } ],
    "children": [
      { "name": "Lineup", "functions": [ { "plugin": "FeedDirector", "params": { "FieldName": "intro" } } ] },
      { "name": "Stats" } ] } ],)" + introFading("Pages/Lineup"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("has no alpha part"), std::string::npos) << run.output;
    for (const char* step : {"\"0\" -> \"20\"", "\"80\" -> \"100\""})
        EXPECT_NE(run.output.find(std::string("Pages/Lineup: alpha: ") + step + "\n"), std::string::npos)
            << step << "\n"
            << run.output;
    EXPECT_EQ(run.output.find("Pages/Stats: alpha"), std::string::npos) << run.output;
}

}  // namespace
