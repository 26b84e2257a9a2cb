// The newsfeed example runs in kestra-host from its own folder: its readers
// load news.json and the scene's texts show what they read, every member of
// the headline having a field to go to.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

TEST(NewsfeedExample, RunsInTheHost) {
    const std::string output = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "newsfeed.json", "--frames", "50", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
        FONTIS_SOURCE_DIR "/examples/newsfeed");
    for (const char* expected : {
             "Feed/Title: geometry TEXT.text: \"\" -> \"Harbour bridge opens\"",
             "Feed/Score: geometry TEXT.text: \"\" -> \"score 3\"",
             "Feed/Updated: geometry TEXT.text: \"\" -> \"at 1700000000\"",
             "Feed/Count: geometry TEXT.text: \"\" -> \"3 values\"",
         })
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    EXPECT_EQ(fontis_test::complaintLines(output), "");
}
