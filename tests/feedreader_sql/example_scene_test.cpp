// The SQL and Excel examples run in kestra-host: their readers query an
// in-memory SQLite database or the example's workbook (a whole sheet and a
// cell range), and the scenes' texts show what they read.
#include <string>

#include "test_support/host_process.h"

TEST(ScoresSqlExample, RunsInTheHost) {
    const std::string output = fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", "scores_sql.json", "--frames", "50",
                                                     "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
                                                    FONTIS_SOURCE_DIR "/examples/scores_sql");
    EXPECT_NE(output.find("Table/Count: geometry TEXT.text: \"\" -> \"3 rows\""), std::string::npos) << output;
}

TEST(ScoresExcelExample, RunsInTheHost) {
    const std::string output = fontis_test::runHost({KESTRA_HOST_PROGRAM, "run", "scores_excel.json", "--frames", "50",
                                                     "--fps", "25", "--plugins", FONTIS_PLUGIN_DIR},
                                                    FONTIS_SOURCE_DIR "/examples/scores_excel");
    for (const char* shown : {"Table/Count: geometry TEXT.text: \"\" -> \"3 teams\"",
                              "Ranking/Leader: geometry TEXT.text: \"\" -> \"Leader: Oslo\""})
        EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
}
