// The interaction example runs in kestra-host with its input script: the
// mouse sensor, the click, mouse-down and key actions all leave their mark.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

namespace {

// The path has no extension; ".json" is added where the scene file is named.
const std::string kExample = std::string(FONTIS_SOURCE_DIR) + "/examples/interaction/interaction";

TEST(InteractionExample, RunsThroughTheHost) {
    const std::string out = fontis_test::runHost(fontis_test::inputScriptRun("interaction", 22));
    // Each line records a frame, what changed, and the text before and after; all of them must
    // appear in the host's output.
    for (const char* line : {
             "[frame 2] command: \"0 RENDERER DROPINZ 300 400\" -> ok",
             "[frame 2] Status: geometry TEXT.text: \"\" -> \"pressed\"",
             "[frame 2] Position: geometry TEXT.text: \"\" -> \"mouse at 300 400\"",
             "[frame 5] Clicked: geometry TEXT.text: \"\" -> \"empty space\"",
             "[frame 10] Buttons: geometry TEXT.text: \"3 1 500 600\" -> \"3 1 520 610\"",
             "[frame 14] Clicked: geometry TEXT.text: \"empty space\" -> \"right button\"",
             "[frame 16] Keys: geometry TEXT.text: \"\" -> \"key 65 0\"",
             "[frame 17] Status: geometry TEXT.text: \"pressed\" -> \"shift a\"",
             "[frame 19] Status: geometry TEXT.text: \"shift a\" -> \"escape\"",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // complaintLines must pick out nothing from the output.
    EXPECT_EQ(fontis_test::complaintLines(out), "");
}

TEST(InteractionExample, ABadInputScriptIsNamed) {
    const fontis_test::HostRun run =
        fontis_test::runToEnd({KESTRA_HOST_PROGRAM, "run", kExample + ".json", "--input",
                               std::string(FONTIS_SOURCE_DIR) + "/tests/fuzz/corpus/input_script/bad_verb", "--frames",
                               "1", "--fps", "0", "--plugins", FONTIS_PLUGIN_DIR});
    const std::string& out = run.output;
    // Exit status 2 and a message naming the line and the bad verb are expected; since "loaded"
    // never appears, the scene is not loaded.
    EXPECT_EQ(run.status, 2) << out;
    EXPECT_NE(out.find("line 2: unknown event \"wiggle\""), std::string::npos) << out;
    EXPECT_EQ(out.find("loaded"), std::string::npos);
}

}  // namespace
