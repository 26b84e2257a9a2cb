// The webpage example runs in kestra-host from its own folder: its readers
// take tables of results.html (chosen by id, by text near it and by class),
// the HTML source being the reader's query type 4, past its radio list; each
// field has room for every row.
#include <string>

#include "test_support/complaint_lines.h"
#include "test_support/host_process.h"

TEST(WebpageExample, RunsInTheHost) {
    const std::string output = fontis_test::runHost(
        {KESTRA_HOST_PROGRAM, "run", "webpage.json", "--frames", "50", "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
        FONTIS_SOURCE_DIR "/examples/webpage");
    for (const char* expected : {
             "Cities/Count: geometry TEXT.text: \"\" -> \"3 cities\"",
             "Cities/Names/First: geometry TEXT.text: \"\" -> \"Oslo\"",
             "Cities/Names/Third: geometry TEXT.text: \"\" -> \"Bergen\"",
             "Warmest/City: geometry TEXT.text: \"\" -> \"Łódź\"",
             "Temperatures/First: geometry TEXT.text: \"\" -> \"12 degrees\"",
             "Temperatures/Third: geometry TEXT.text: \"\" -> \"9 degrees\"",
         })
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
    EXPECT_EQ(fontis_test::complaintLines(output), "");
}
