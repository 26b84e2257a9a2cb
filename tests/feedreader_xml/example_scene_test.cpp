// The standings example runs in kestra-host from its own folder: its readers
// load standings.xml with a namespace and the scene's texts show the counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(StandingsExample, RunsInTheHost) {
    const std::string command = "cd '" FONTIS_SOURCE_DIR "/examples/standings' && '" KESTRA_HOST_PROGRAM
                                "' run standings.json --frames 50 --fps 25 --plugins '" FONTIS_PLUGIN_DIR "' 2>&1";
    std::FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) output.append(buffer, n);
    EXPECT_EQ(::pclose(out), 0) << output;
    for (const char* expected : {
             "Table/Count: geometry TEXT.text: \"\" -> \"3 teams\"",
             "Leader/Fields: geometry TEXT.text: \"\" -> \"2 fields\"",
         })
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}
