// A countdown shown as "hours:minutes:seconds" by an action on its seconds,
// run by kestra-host with a pinned clock in UTC: the text is whole from the
// first frame on, and stays whole when the minutes roll over.
#include <fstream>
#include <string>

#include "test_support/host_process.h"

namespace {

// A countdown to 2026-12-13 14:00:00 UTC whose container's text an action on
// CD1_SECS sets from the hours, minutes and seconds.
const char* const kScene = R"scene({ "scene": "Test/Countdown",
  "containers": [
    { "name": "Kickoff",
      "geometry": { "type": "TEXT", "params": { "text": "" } },
      "functions": [
        { "plugin": "FeedCountdown",
          "params": { "VarPrefix": "CD1", "TargetYear": 2026, "TargetMonth": 12, "TargetDay": 13,
                      "TargetHour": 14, "TargetMinute": 0, "TargetSecond": 0 } },
        { "plugin": "FeedAction",
          "params": { "FieldName": "CD1_SECS",
                      "Action": "0 $(CONTAINER)*GEOM*text SET $(CD1_HOURS):$(CD1_MINS):$(CD1_SECS)" } } ] } ] }
)scene";

constexpr long long kTargetMs = 1797170400000;  // 2026-12-13 14:00:00 UTC

// The run's output for `frames` frames of 40 ms, the first `before_ms` before the target.
std::string run(long long before_ms, int frames) {
    std::ofstream("countdown.json") << kScene;
    return fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", "countdown.json", "--changes-only", "--frames",
                                 std::to_string(frames), "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR},
                                {}, {"TZ=UTC0", "KESTRA_HOST_CLOCK=" + std::to_string(kTargetMs - before_ms) + "+40"});
}

TEST(CountdownScene, TheFirstFrameShowsTheWholeText) {
    const std::string out = run(41000, 2);
    EXPECT_NE(out.find("[frame 1] Kickoff: geometry TEXT.text: \"\" -> \"00:00:41\"\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(" : "), std::string::npos) << out;
}

TEST(CountdownScene, TheMinutesRollOverWithTheSeconds) {
    // 60.1 s to go: 00:01:00 until the fourth frame (59.98 s).
    const std::string out = run(60100, 5);
    EXPECT_NE(out.find("[frame 1] Kickoff: geometry TEXT.text: \"\" -> \"00:01:00\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[frame 4] Kickoff: geometry TEXT.text: \"00:01:00\" -> \"00:00:59\"\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("00:01:59"), std::string::npos) << out;
}

}  // namespace
