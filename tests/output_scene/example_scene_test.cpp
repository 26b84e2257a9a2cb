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
          "Speed: geometry TEXT.text: \"15.000000\"", "Gauge: geometry TEXT.text: \"\" -> \"0.500000\""})
        EXPECT_NE(out.find(mark), std::string::npos) << mark << "\n" << out;
}

}  // namespace
