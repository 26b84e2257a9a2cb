// The time example scene through kestra-host, with a clock that starts two
// seconds before the countdown's target and steps 40 ms a frame, in UTC.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

namespace {

// One run of the example for `frames` frames with the clock setting `clock`, in UTC.
fontis_test::HostRun run(const std::string& clock, const std::string& frames) {
    return fontis_test::runToEnd(
        {KESTRA_HOST_PROGRAM, "run", TIME_EXAMPLE, "--frames", frames, "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR},
        {}, {"TZ=UTC0", "KESTRA_HOST_CLOCK=" + clock});
}

TEST(TimeExample, RunsWithASteppingClock) {
    const fontis_test::HostRun r = run("1797170398000+40", "100");
    ASSERT_EQ(r.status, 0) << r.output;
    auto has = [&](const std::string& text) { return r.output.find(text) != std::string::npos; };
    EXPECT_TRUE(has("[frame 1] Clock/Hours: geometry TEXT.text: \"\" -> \"13\"")) << r.output;
    EXPECT_TRUE(has("[frame 1] Clock/Seconds: geometry TEXT.text: \"\" -> \":58\"")) << r.output;
    EXPECT_TRUE(has("[frame 0] Date: geometry TEXT.text: \"Today\"")) << r.output;
    EXPECT_TRUE(has("[frame 1] Kickoff/Remaining: geometry TEXT.text: \"\" -> \"02s\"")) << r.output;
    EXPECT_TRUE(has("[frame 1] Kickoff/Sign: geometry TEXT.text: \"\" -> \"+1\"")) << r.output;
    // One whole second to go from the second frame on (1.96 s).
    EXPECT_TRUE(has("[frame 2] Kickoff/Message: geometry TEXT.text: \"\" -> \"One second to go\"")) << r.output;
    EXPECT_TRUE(has("[frame 51] Clock/Hours: geometry TEXT.text: \"13\" -> \"14\"")) << r.output;
    // The action at the target runs once, in the tenth before it (frame 49 is 80 ms before).
    EXPECT_TRUE(has("[frame 49] Kickoff/Message: geometry TEXT.text: \"One second to go\" -> \"Kick-off at 0\""))
        << r.output;
    EXPECT_TRUE(has("Kickoff/Sign: geometry TEXT.text: \"+1\" -> \"-1\"")) << r.output;
    EXPECT_TRUE(has("Ticks: geometry TEXT.text: \"\" -> \"tick 1\"")) << r.output;
    EXPECT_TRUE(has("Ticks: geometry TEXT.text: \"tick 1\" -> \"tick 2\"")) << r.output;
    EXPECT_TRUE(has("stopped after frame 100")) << r.output;
    EXPECT_EQ(fontis_test::complaintLines(r.output), "");
}

TEST(TimeExample, AClockSettingThatDoesNotReadIsNamed) {
    const fontis_test::HostRun r = run("soon", "1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("KESTRA_HOST_CLOCK: \"soon\" is not START_MS or START_MS+STEP_MS; the real clock runs"),
              std::string::npos)
        << r.output;
}

}  // namespace
