// The SQL example runs in kestra-host: its readers query an in-memory SQLite
// database and the scene's text shows the record count.
#include <string>

#include "test_support/host_process.h"

TEST(ScoresSqlExample, RunsInTheHost) {
    const std::string output = fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", "scores_sql.json", "--frames", "50",
                                                     "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
                                                    FONTIS_SOURCE_DIR "/examples/scores_sql");
    EXPECT_NE(output.find("Table/Count: geometry TEXT.text: \"\" -> \"3 rows\""), std::string::npos) << output;
}
