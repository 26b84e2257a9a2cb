// The scene output example runs in kestra-host: every plug-in of the scene
// must leave its mark in the output.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(SceneOutputsExample, EveryPluginActs) {
    const std::string cmd = std::string(KESTRA_HOST_PROGRAM) + " run " + FONTIS_SOURCE_DIR +
                            "/examples/objects/objects.json --frames 2 --fps 0 --plugins " +
                            FONTIS_PLUGIN_DIR + " 2>&1";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    for (const char* mark :
         {"*GEOM SET GEOM*cars/red_car\" -> ok", "*VIEWPORT_MASK SET 3\" -> ok", "Shown: geometry TEXT.text: \"moon\"",
          "Speed: geometry TEXT.text: \"15.000000\"", "Gauge: geometry TEXT.text: \"\" -> \"0.500000\""})
        EXPECT_NE(out.find(mark), std::string::npos) << mark << "\n" << out;
}

}  // namespace
