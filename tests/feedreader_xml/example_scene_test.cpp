// The standings example runs in kestra-host from its own folder: its readers
// load standings.xml with a namespace and the scene's texts show the counts.
#include <string>

#include "test_support/host_process.h"

TEST(StandingsExample, RunsInTheHost) {
    const std::string output = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "standings.json", "--frames", "50", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
        FONTIS_SOURCE_DIR "/examples/standings");
    for (const char* expected : {
             "Table/Count: geometry TEXT.text: \"\" -> \"3 teams\"",
             "Leader/Fields: geometry TEXT.text: \"\" -> \"2 fields\"",
         })
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}
