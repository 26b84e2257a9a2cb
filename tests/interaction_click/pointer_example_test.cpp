// The pointer example runs in kestra-host with its input script: a click on
// the menu's item, hover in and out, and the card entered, pressed and dragged.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

namespace {

TEST(PointerExample, RunsThroughTheHost) {
    const std::string out = fontis_test::runHost(fontis_test::inputScriptRun("pointer", 14, {"--changes-only"}));
    for (const char* line : {
             "[frame 1] Hover: geometry TEXT.text: \"\" -> \"in\"",
             "[frame 4] Clicked: geometry TEXT.text: \"\" -> \"Open item 0\"",
             "[frame 8] Hover: geometry TEXT.text: \"in\" -> \"out\"",
             "[frame 8] Status: geometry TEXT.text: \"\" -> \"over card\"",
             "[frame 9] Status: geometry TEXT.text: \"over card\" -> \"card pressed\"",
             "[frame 10] Card: position: \"0 0 0\" -> \"0.1 0 0\"",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(fontis_test::complaintLines(out), "");
}

}  // namespace
