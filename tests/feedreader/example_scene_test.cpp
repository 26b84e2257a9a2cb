// The newsfeed example runs in kestra-host from its own folder: its readers
// load news.json and the scene's texts show what they read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(NewsfeedExample, RunsInTheHost) {
    const std::string command = "cd '" FONTIS_SOURCE_DIR "/examples/newsfeed' && '" KESTRA_HOST_PROGRAM
                                "' run newsfeed.json --frames 50 --fps 25 --plugins '" FONTIS_PLUGIN_DIR "' 2>&1";
    std::FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) output.append(buffer, n);
    EXPECT_EQ(::pclose(out), 0) << output;
    for (const char* expected : {
             "Feed/Title: geometry TEXT.text: \"\" -> \"Harbour bridge opens\"",
             "Feed/Updated: geometry TEXT.text: \"\" -> \"at 1700000000\"",
             "Feed/Count: geometry TEXT.text: \"\" -> \"3 values\"",
         })
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}
