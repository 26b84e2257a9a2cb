// The manipulation example runs in kestra-host with its input script: the
// box is dragged up to its limit, the dial turned, the title edited in place
// and the ghost's move reaches the pool only.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

namespace {

TEST(ManipulationExample, RunsThroughTheHost) {
    const std::string out = fontis_test::runHost(fontis_test::inputScriptRun("manipulation", 21, {"--changes-only"}));
    ASSERT_NE(out.find("stopped after frame 21"), std::string::npos) << out;
    for (const char* line : {
             "[frame 3] Box: position: \"0 0 0\" -> \"0.05 0 0\"",
             "[frame 4] Box: position: \"0.05 0 0\" -> \"0.15 0 0\"",
             "[frame 8] Dial: rotation: \"0 0 0\" -> \"-0 30 -0\"",
             "[frame 11] command: \"-1 #31*GEOM*CURSORPOS SET 1.2\" -> ok",
             "[frame 11] command: \"-1 RENDERER*EDITED_OBJECT SET #31\" -> ok",
             "[frame 11] command: \"-1 RENDERER*TEXT_EDITOR SET 1\" -> ok",
             "[frame 13] Title: geometry TEXT.text: \"ab\" -> \"a\"",
             "[frame 13] command: \"-1 #31*GEOM*CURSORPOS SET 1.1\" -> ok",
             "[frame 14] Title: geometry TEXT.text: \"a\" -> \"aC\"",
             "[frame 16] command: \"-1 RENDERER*EDITED_OBJECT SET \" -> ok",
             "[frame 19] GhostMoves: geometry TEXT.text: \"\" -> \"ghost moved 1.000000 0.000000 0.000000\"",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(fontis_test::complaintLines(out), "");
    EXPECT_EQ(out.find("Ghost: position"), std::string::npos) << out;
}

}  // namespace
