// A director's channel on a container's alpha, run by kestra-host from a scene
// file: a container without an alpha part is refused at load with the channel's
// place, the container and the part named, as a container the scene does not
// have is; with an alpha part, given either way, the channel fades it.
#include <fstream>
#include <string>

#include "test_support/host_process.h"

namespace {

// `Logo` with `members` added, a FeedDirector that starts the director when
// `intro` is START, and a director that fades Logo's alpha from 0 to 100.
std::string fadeScene(const std::string& members) {
    return R"({ "scene": "Test/Fade",
  "functions": [ { "plugin": "Fontis", "params": { "UpdateOnLoad": true, "Data": "intro=START;" } } ],
  "containers": [ { "name": "Logo")" +
           members + R"(,
    "functions": [ { "plugin": "FeedDirector", "params": { "FieldName": "intro" } } ] } ],
  "directors": [ { "name": "Intro", "end": 0.1, "channels": [
    { "name": "Fade", "container": "Logo", "animates": "alpha",
      "keyframes": [ { "name": "in", "time": 0, "value": 0 }, { "name": "out", "time": 0.1, "value": 100 } ] } ] } ] })";
}

fontis_test::HostRun runScene(const std::string& name, const std::string& scene) {
    std::ofstream(name) << scene;
    const std::string plugins =
        fontis_test::moduleFolder("modules", {FONTIS_PLUGIN_DIR "/Fontis.so", FONTIS_PLUGIN_DIR "/FeedDirector.so"});
    return fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", name, "--changes-only", "--frames", "10", "--fps", "0", "--plugins", plugins}, {},
        {"KESTRA_HOST_CLOCK=0+20"});
}

TEST(AnimatedAlphaScene, AChannelOnAlphaNeedsTheContainersAlphaPart) {
    const fontis_test::HostRun refused = runScene("no_alpha.json", fadeScene(""));
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("no_alpha.json: directors[0].channels[0].animates: the container \"Logo\" has no "
                                  "alpha part (give it \"parts\": [ \"ALPHA\" ] or an \"alpha\" value)"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(refused.output.find("[frame"), std::string::npos) << refused.output;

    // The part from "parts" or from an "alpha" value: the channel drives it to its end.
    for (const char* members : {R"(, "parts": [ "ALPHA" ])", R"(, "alpha": 40)"}) {
        const fontis_test::HostRun faded = runScene("alpha.json", fadeScene(members));
        EXPECT_EQ(faded.status, 0) << members << "\n" << faded.output;
        EXPECT_NE(faded.output.find("Logo: alpha: \"0\" -> \"20\"\n"), std::string::npos) << members << "\n"
                                                                                          << faded.output;
        EXPECT_NE(faded.output.find("-> \"100\"\n"), std::string::npos) << members << "\n" << faded.output;
    }
}

}  // namespace
