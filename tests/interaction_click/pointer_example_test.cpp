// The pointer example runs in kestra-host with its input script: a click on
// the menu's item, hover in and out, and the card entered, pressed and dragged.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(PointerExample, RunsThroughTheHost) {
    const std::string example = std::string(FONTIS_SOURCE_DIR) + "/examples/pointer/pointer";
    const std::string command = std::string(KESTRA_HOST_PROGRAM) + " run " + example + ".json --input " + example +
                                ".input --frames 14 --fps 0 --changes-only --plugins " + FONTIS_PLUGIN_DIR + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << out;
    for (const char* line : {
             "[frame 1] Hover: geometry TEXT.text: \"\" -> \"in\"",
             "[frame 4] Clicked: geometry TEXT.text: \"\" -> \"Open item 0\"",
             "[frame 8] Hover: geometry TEXT.text: \"in\" -> \"out\"",
             "[frame 8] Status: geometry TEXT.text: \"\" -> \"over card\"",
             "[frame 9] Status: geometry TEXT.text: \"over card\" -> \"card pressed\"",
             "[frame 10] Card: position: \"0 0 0\" -> \"0.1 0 0\"",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace
