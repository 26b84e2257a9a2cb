// The interaction example runs in kestra-host with its input script: the
// mouse sensor, the click, mouse-down and key actions all leave their mark.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

std::string runExample() {
    const std::string example = std::string(FONTIS_SOURCE_DIR) + "/examples/interaction/interaction";
    const std::string command = std::string(KESTRA_HOST_PROGRAM) + " run " + example + ".json --input " + example +
                                ".input --frames 22 --fps 0 --plugins " + FONTIS_PLUGIN_DIR + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << out;
    return out;
}

TEST(InteractionExample, RunsThroughTheHost) {
    const std::string out = runExample();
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
}

TEST(InteractionExample, ABadInputScriptIsNamed) {
    const std::string example = std::string(FONTIS_SOURCE_DIR) + "/examples/interaction/interaction.json";
    const std::string command = std::string(KESTRA_HOST_PROGRAM) + " run " + example + " --input " + FONTIS_SOURCE_DIR +
                                "/tests/fuzz/corpus/input_script/bad_verb --frames 1 --fps 0 " + "--plugins " +
                                FONTIS_PLUGIN_DIR + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("line 2: unknown event \"wiggle\""), std::string::npos) << out;
    EXPECT_EQ(out.find("loaded"), std::string::npos);
}

}  // namespace
