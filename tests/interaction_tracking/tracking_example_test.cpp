// The tracking example runs in kestra-host with its input script: the mouse
// drags the slider, its actions and snap leave their mark, and the trackers
// show the slider's x and the badge's position in the card's structure.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

namespace {

TEST(TrackingExample, RunsThroughTheHost) {
    const std::string out = fontis_test::runHost(fontis_test::inputScriptRun("tracking", 10, {"--changes-only"}));
    for (const char* line : {
             "[frame 1] Card/Label: geometry TEXT.text: \"\" -> \"badge at 5.00 6.00 0.00\"",
             "[frame 1] Readout: geometry TEXT.text: \"\" -> \"x = 0.00\"",
             "[frame 2] command: \"RENDERER*SLIDER SET grabbed\" -> ok",
             "[frame 3] Slider: position: \"0 0 0\" -> \"10 0 0\"",
             "[frame 4] command: \"RENDERER*SLIDER SET drag-left\" -> ok",
             "[frame 4] Readout: geometry TEXT.text: \"x = 10.00\" -> \"x = 23.00\"",
             "[frame 5] command: \"RENDERER*SLIDER SET drag-stop\" -> ok",
             "[frame 6] command: \"RENDERER*SLIDER SET drag-left\" -> ok",
             "[frame 7] command: \"RENDERER*SLIDER SET let-go\" -> ok",
             "[frame 7] Slider: position: \"23 0 0\" -> \"20 0 0\"",
             "[frame 7] Readout: geometry TEXT.text: \"x = 23.00\" -> \"x = 20.00\"",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(fontis_test::complaintLines(out), "");
    // Within the threshold (frame 3) no drag command goes out.
    EXPECT_EQ(out.find("[frame 3] command: \"RENDERER*SLIDER"), std::string::npos) << out;
}

}  // namespace
