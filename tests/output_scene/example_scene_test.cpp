// The scene output example runs in kestra-host with a clock that steps 40 ms
// a frame: every plug-in of the scene must leave its mark in the output, and
// the director started at load runs its fade and the gauge that follows it, as
// its README and the user guide show.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

namespace {

TEST(SceneOutputsExample, EveryPluginActsAndTheIntroRuns) {
    const fontis_test::HostRun run =
        fontis_test::runToEnd({KESTRA_HOST_PROGRAM, "run", FONTIS_SOURCE_DIR "/examples/objects/objects.json",
                               "--frames", "60", "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR},
                              {}, {"KESTRA_HOST_CLOCK=0+40"});
    const std::string& out = run.output;
    ASSERT_EQ(run.status, 0) << out;
    for (const char* mark : {"*GEOM SET GEOM*cars/red_car\" -> ok", "*VIEWPORT_MASK SET 3\" -> ok",
                             "Shown: geometry TEXT.text: \"moon\"", "Speed: geometry TEXT.text: \"15.000000\"",
                             // The file declares the director stopped, "$begin" at time 0, "$end" at 2 and the key off.
                             "[frame 0] scene: director Intro: \"time 0, running\"",
                             "[frame 0] Intro: channel Fade keyframe $begin: \"time 0.2, value 0\"",
                             "[frame 0] Intro: channel Fade keyframe $end: \"time 1, value 80\"",
                             "[frame 0] Intro: key: \"rgb 0, key 1, auto alpha 0, alpha 100\"",
                             // The fade: 0 up to 0.2 s (frame 6), then up to 80 at 1 s (frame 26).
                             "[frame 1] Intro: alpha: \"100\" -> \"0\"", "[frame 7] Intro: alpha: \"0\" -> \"4\"",
                             "[frame 16] Intro: alpha: \"36\" -> \"40\"", "[frame 26] Intro: alpha: \"76\" -> \"80\"",
                             // The gauge follows the director's time through FeedAnim.
                             "[frame 1] Gauge: geometry TEXT.text: \"\" -> \"0.000000\"",
                             "[frame 26] Gauge: geometry TEXT.text: \"0.480000\" -> \"0.500000\"",
                             "[frame 51] Gauge: geometry TEXT.text: \"0.980000\" -> \"1.000000\"",
                             "[frame 2] Gauge: geometry TEXT.text: \"0.000000\" -> \"0.020000\"",
                             "[frame 7] Gauge: geometry TEXT.text: \"0.100000\" -> \"0.120000\"",
                             "[frame 2] scene: director Intro: \"time 0, running\" -> \"time 0.04, running\"",
                             "[frame 7] scene: director Intro: \"time 0.2, running\" -> \"time 0.24, running\"",
                             "[frame 51] scene: director Intro: \"time 1.96, running\" -> \"time 2, stopped\""})
        EXPECT_NE(out.find(mark), std::string::npos) << mark << "\n" << out;
    EXPECT_EQ(out.find("[frame 27] Intro: alpha:"), std::string::npos) << out;
    EXPECT_EQ(out.find("[frame 52] scene: director"), std::string::npos) << out;
    EXPECT_EQ(fontis_test::complaintLines(out), "");
}

}  // namespace
