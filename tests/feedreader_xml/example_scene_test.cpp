// The standings example runs in kestra-host from its own folder: its readers
// load standings.xml with a namespace, the teams land in an array of the
// folder's record type and the first team's values in a field of two
// elements, and the scene's texts show them and the counts.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

TEST(StandingsExample, RunsInTheHost) {
    const std::string output = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "standings.json", "--frames", "50", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
        FONTIS_SOURCE_DIR "/examples/standings");
    for (const char* expected : {
             "Table/Count: geometry TEXT.text: \"\" -> \"3 teams\"",
             "Table/Rows/First/Name: geometry TEXT.text: \"\" -> \"Harbour\"",
             "Table/Rows/Third/Points: geometry TEXT.text: \"\" -> \"30\"",
             "Leader/Fields: geometry TEXT.text: \"\" -> \"2 fields\"",
             "Leader/Values/Name: geometry TEXT.text: \"\" -> \"Harbour\"",
             "Leader/Values/Points: geometry TEXT.text: \"\" -> \"41\"",
         })
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    EXPECT_EQ(fontis_test::complaintLines(output), "");
}
