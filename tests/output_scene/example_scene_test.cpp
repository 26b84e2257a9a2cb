// The scene output example runs in kestra-host: every plug-in of the scene
// must leave its mark in the output.
#include <string>

#include "test_support/host_process.h"

namespace {

TEST(SceneOutputsExample, EveryPluginActs) {
    const fontis_test::HostRun run =
        fontis_test::runToEnd({KESTRA_HOST_PROGRAM, "run", FONTIS_SOURCE_DIR "/examples/objects/objects.json",
                               "--frames", "2", "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR});
    const std::string& out = run.output;
    ASSERT_EQ(run.status, 0) << out;
    for (const char* mark :
         {"*GEOM SET GEOM*cars/red_car\" -> ok", "*VIEWPORT_MASK SET 3\" -> ok", "Shown: geometry TEXT.text: \"moon\"",
          "Speed: geometry TEXT.text: \"15.000000\"", "Gauge: geometry TEXT.text: \"\" -> \"0.500000\"",
          // The file declares the director stopped, "$begin" at time 0, "$end" at 100 and the key off.
          "[frame 0] scene: director Intro: \"time 0, running\"",
          "[frame 0] Intro: channel Fade keyframe $begin: \"time 2, value 0\"",
          "[frame 0] Intro: channel Fade keyframe $end: \"time 40, value 80\"",
          "[frame 0] Intro: key: \"rgb 0, key 1, auto alpha 0, alpha 100\""})
        EXPECT_NE(out.find(mark), std::string::npos) << mark << "\n" << out;
}

}  // namespace
